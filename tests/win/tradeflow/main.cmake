# The trade-flow client's main window, run in-process against the feed service
# on the real ports (and the program itself, started as a child process).
pvlk_test(main_client_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/main_client_test.cpp $<TARGET_OBJECTS:tradeflow_resources>
  LIBS winharness tradeflow_win feedservice_core
  LOCKS feed_ports)
add_dependencies(main_client_test PVLK_QV_CL)
