# Helpers for test targets in all three builds.

# pvlk_test(name SOURCES ... LIBS ... [LABELS ...] [LOCKS ...]): a GoogleTest
# program, registered with ctest where it can run (natively, or under wine64 in
# the x86_64 Windows build). LOCKS names resources that only one test may use at
# a time, such as feed_ports (the fixed feed ports). Tests that use the window
# harness also share the X display one at a time: a window of one test would
# otherwise take the activation and keyboard focus another test checks.
function(pvlk_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS;LOCKS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/common)
  # The fixture files, by an absolute path: __FILE__ is relative when a
  # compiler cache rewrites the paths, and a test does not run where it was built.
  target_compile_definitions(${name} PRIVATE PVLK_FIXTURES_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures")
  if(WIN32)
    target_link_libraries(${name} PRIVATE ${T_LIBS} gtest gtest_main)
  else()
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
  endif()
  if(NOT WIN32 OR PVLK_WINE_TESTS)
    add_test(NAME ${name} COMMAND ${name} --gtest_color=no)
    set_tests_properties(${name} PROPERTIES TIMEOUT 600)
    if(T_LABELS)
      set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}")
    endif()
    if("winharness" IN_LIST T_LIBS)
      list(APPEND T_LOCKS display)
    endif()
    if(T_LOCKS)
      set_tests_properties(${name} PROPERTIES RESOURCE_LOCK "${T_LOCKS}")
    endif()
  endif()
endfunction()

# pvlk_benchmark(name SOURCES ... LIBS ...): a Google Benchmark program (native only).
function(pvlk_benchmark name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  if(PVLK_HAVE_BENCHMARK)
    add_executable(${name} ${B_SOURCES})
    target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
  endif()
endfunction()
include(${CMAKE_CURRENT_LIST_DIR}/pvlk_glob_library.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/pvlk_program.cmake)
