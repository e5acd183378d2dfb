# Alerts, bursts and trend lines of the trade-flow client under wine64: the
# alert dialogs and sounds, the burst pane and its "no files" box, the trend
# lines and the flat trend-line dialog, with the dialogs' own templates.
enable_language(RC)
set(_pvlk_alert_rc ${CMAKE_SOURCE_DIR}/resources/tradeflow/alert_dialogs.rc)
set(_pvlk_trendline_rc ${CMAKE_SOURCE_DIR}/resources/tradeflow/trendline_dialogs.rc)
pvlk_test(alerts_dialogs_test SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/alerts_dialogs_test.cpp ${_pvlk_alert_rc}
  LIBS winharness tradeflow_win tradeflow_core pvlk_shared_win pvlk_shared winmm)
pvlk_test(burst_pane_win_test SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/burst_pane_win_test.cpp
  LIBS winharness tradeflow_win tradeflow_core pvlk_shared_win pvlk_shared)
pvlk_test(trendline_draw_win_test SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/trendline_draw_win_test.cpp ${_pvlk_trendline_rc}
  LIBS winharness tradeflow_win tradeflow_core pvlk_shared_win pvlk_shared)
