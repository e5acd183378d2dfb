# The chart window's panes under wine64: a chart drawn by the chart window's
# repaint into a DIB section and through a real window's back buffer, probed
# at non-text pixels.
pvlk_test(chart_panes_test SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/chart_panes_test.cpp
  LIBS winharness tradeflow_win tradeflow_core pvlk_shared_win pvlk_shared)
target_include_directories(chart_panes_test PRIVATE ${CMAKE_SOURCE_DIR}/tools/bench)
