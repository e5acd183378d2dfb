# The statistics strip and the chart window of the whole trade-flow client, run
# in-process against the feed service on the real ports, with the program's
# resources (the limit dialog that F12 opens).
pvlk_test(window_client_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/window_client_test.cpp $<TARGET_OBJECTS:tradeflow_resources>
  LIBS winharness tradeflow_win feedservice_core
  LOCKS feed_ports)

# Texts of the strip and the data box against their room, measured in the
# client's fonts under the tests' Wine prefix.
pvlk_test(text_fit_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/text_fit_test.cpp $<TARGET_OBJECTS:tradeflow_resources>
  LIBS winharness tradeflow_win feedservice_core
  LOCKS feed_ports)

# The whole client when the feed goes away and comes back, and after an
# unknown symbol.
pvlk_test(recovery_client_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/recovery_client_test.cpp $<TARGET_OBJECTS:tradeflow_resources>
  LIBS winharness tradeflow_win feedservice_core
  LOCKS feed_ports)

# The strip under a stream of live updates: fields set only when their text
# changes, refreshes paced.
pvlk_test(strip_refresh_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/strip_refresh_test.cpp $<TARGET_OBJECTS:tradeflow_resources>
  LIBS winharness tradeflow_win feedservice_core
  LOCKS feed_ports)
