# The statistics strip and the chart window of the whole trade-flow client, run
# in-process against the feed service on the real ports, with the program's
# resources (the limit dialog that F12 opens).
pvlk_test(window_client_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/window_client_test.cpp $<TARGET_OBJECTS:tradeflow_resources>
  LIBS winharness tradeflow_win feedservice_core
  LOCKS feed_ports)
# The strip under a stream of live updates: fields set only when their text
# changes, refreshes paced.
pvlk_test(strip_refresh_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/strip_refresh_test.cpp $<TARGET_OBJECTS:tradeflow_resources>
  LIBS winharness tradeflow_win feedservice_core
  LOCKS feed_ports)
