# The chart window's panes under wine64: a chart drawn into a DIB section and
# through a window's back buffer, probed at non-text pixels.
pvlk_test(chart_panes_test SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/chart_panes_test.cpp
  LIBS winharness tradeflow_win tradeflow_core pvlk_shared_win pvlk_shared)
