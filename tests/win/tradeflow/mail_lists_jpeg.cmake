# JPEG export, e-mail facility and symbol lists of the trade-flow client under
# wine64, with their dialogs' own templates. The e-mail test runs between
# local SMTP servers (smtp_test_servers.py, Debian's aiosmtpd).
enable_language(RC)
set(_pvlk_res ${CMAKE_SOURCE_DIR}/resources/tradeflow)
pvlk_test(jpeg_export_win_test SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/jpeg_export_win_test.cpp ${_pvlk_res}/jpeg_dialogs.rc
  LIBS winharness tradeflow_win tradeflow_core pvlk_shared_win pvlk_shared)
target_include_directories(jpeg_export_win_test PRIVATE /usr/include/stb)

pvlk_test(symbol_lists_win_test SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/symbol_lists_win_test.cpp ${_pvlk_res}/list_dialogs.rc
  LIBS winharness tradeflow_win tradeflow_core pvlk_shared_win pvlk_shared)

# Not through pvlk_test: the servers wrap the test program.
add_executable(email_smtp_win_test ${CMAKE_CURRENT_LIST_DIR}/email_smtp_win_test.cpp ${_pvlk_res}/email_dialogs.rc)
target_include_directories(email_smtp_win_test PRIVATE ${CMAKE_SOURCE_DIR}/tests/common)
target_link_libraries(email_smtp_win_test PRIVATE winharness tradeflow_win tradeflow_core pvlk_shared_win pvlk_shared
  gtest gtest_main)
if(PVLK_WINE_TESTS)
  add_test(NAME email_smtp_win_test
    COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/smtp_test_servers.py ${CMAKE_CURRENT_BINARY_DIR}/smtp_records --
            ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:email_smtp_win_test> --gtest_color=no)
  set_tests_properties(email_smtp_win_test PROPERTIES TIMEOUT 600 RESOURCE_LOCK display)
endif()
