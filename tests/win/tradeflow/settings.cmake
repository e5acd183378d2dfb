# The settings dialogs, the colour dialog, the chart palette, the wave-file
# picker and the colour chooser under wine64, with the dialogs' templates.
enable_language(RC)
pvlk_test(settings_dialogs_test SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/settings_dialogs_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/settings_dialogs_test.rc
  LIBS winharness tradeflow_win tradeflow_core pvlk_shared_win pvlk_shared)
pvlk_test(palette_test SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/palette_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/settings_dialogs_test.rc
  LIBS winharness tradeflow_win tradeflow_core pvlk_shared_win pvlk_shared)
# The test script includes the program's fragment: rebuild when it changes.
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/settings_dialogs_test.rc PROPERTIES OBJECT_DEPENDS
  "${CMAKE_SOURCE_DIR}/resources/tradeflow/settings_dialogs.rc;${CMAKE_SOURCE_DIR}/resources/tradeflow/settings_dialogs_ids.h")
