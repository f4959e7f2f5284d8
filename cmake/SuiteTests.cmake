# One ctest test per GoogleTest suite: the suite's tests run in one process of the test
# program, one after the other, as GoogleTest runs a program's tests by default.
#
# A test program here links Qt, ICU, FFmpeg and their hundred-odd shared libraries; each start
# costs a fifth of a second of processor time in the Release build and over half a second under
# the sanitizers, which for a thousand tests one process each was most of the sanitizer build's
# test time on two cores. A suite's tests share a fixture and run together in every developer's
# plain run of the program; each suite still gets a process of its own, so ctest spreads the
# suites over the processors.
#
#   tarnwick_test_suites(target [TEST_FILTER filter] [PROPERTIES name value ...])
#
# TEST_FILTER is a --gtest_filter expression that selects which tests this call registers (a
# program may be registered by several calls with disjoint filters). The ctest test of suite S
# is named "S.*" and runs exactly the selected tests of S (--gtest_filter=S.a:S.b:...). A suite
# whose every selected test skipped itself is reported as skipped. Tests are listed after each
# link of the program (the program runs once with --gtest_list_tests), like gtest_discover_tests.
set(_TARNWICK_SUITE_TESTS_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/SuiteTestsList.cmake)

function(tarnwick_test_suites target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "TEST_FILTER" "PROPERTIES")
  get_property(index TARGET ${target} PROPERTY TARNWICK_SUITE_TESTS_CALLS)
  if(NOT index)
    set(index 0)
  endif()
  math(EXPR next "${index} + 1")
  set_property(TARGET ${target} PROPERTY TARNWICK_SUITE_TESTS_CALLS ${next})

  set(stem "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_${index}")
  set(tests_file "${stem}_tests.cmake")
  set(include_file "${stem}_include.cmake")
  add_custom_command(TARGET ${target} POST_BUILD
    BYPRODUCTS "${tests_file}"
    COMMAND "${CMAKE_COMMAND}"
      -D "TEST_EXECUTABLE=$<TARGET_FILE:${target}>"
      -D "TEST_WORKING_DIR=${CMAKE_CURRENT_BINARY_DIR}"
      -D "TEST_FILTER=${arg_TEST_FILTER}"
      -D "TEST_PROPERTIES=${arg_PROPERTIES}"
      -D "TESTS_FILE=${tests_file}"
      -P "${_TARNWICK_SUITE_TESTS_SCRIPT}"
    VERBATIM)
  file(WRITE "${include_file}"
    "if(EXISTS \"${tests_file}\")\n"
    "  include(\"${tests_file}\")\n"
    "else()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
