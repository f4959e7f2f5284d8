# Run after each link of a test program (see SuiteTests.cmake): lists the program's tests and
# writes one ctest test per suite into TESTS_FILE.
#   -D TEST_EXECUTABLE=... -D TEST_WORKING_DIR=... -D TEST_FILTER=... -D TEST_PROPERTIES=...
#   -D TESTS_FILE=...
set(list_arguments --gtest_list_tests)
if(TEST_FILTER)
  list(APPEND list_arguments "--gtest_filter=${TEST_FILTER}")
endif()
execute_process(COMMAND "${TEST_EXECUTABLE}" ${list_arguments}
  WORKING_DIRECTORY "${TEST_WORKING_DIR}"
  TIMEOUT 60
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(REMOVE "${TESTS_FILE}")
  message(FATAL_ERROR "Listing the tests of ${TEST_EXECUTABLE} failed (${result}):\n${listing}\n${errors}")
endif()

# The listing: "Suite." lines, each followed by "  Test" lines; either may carry a comment
# ("  # GetParam() = ...", "  # TypeParam = ...").
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites "")
set(suite "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE " +#.*$" "" line "${line}")
  if(line STREQUAL "")
    continue()
  endif()
  if(line MATCHES "^  ([^ ]+)$")
    if(suite STREQUAL "")
      message(FATAL_ERROR "A test before any suite in the listing of ${TEST_EXECUTABLE}: ${line}")
    endif()
    list(APPEND "tests_of_${suite_key}" "${suite}.${CMAKE_MATCH_1}")
  elseif(line MATCHES "^([^ ]+)\\.$")
    set(suite "${CMAKE_MATCH_1}")
    string(MAKE_C_IDENTIFIER "${suite}" suite_key)
    list(APPEND suites "${suite}")
  endif()
endforeach()

# A suite whose every test skipped itself (GTEST_SKIP) is reported as skipped: GoogleTest's
# summary ends with the list of skipped tests and nothing after it. A failure comes after that
# list, so a suite with a failing test never matches (ctest would take a match over the exit
# code).
set(nl "\n")
set(all_skipped "\\[  PASSED  \\] 0 tests\\.${nl}\\[  SKIPPED \\] [0-9]+ tests?, listed below:${nl}(\\[  SKIPPED \\] [^${nl}]+${nl})+$")

set(content "")
foreach(suite IN LISTS suites)
  string(MAKE_C_IDENTIFIER "${suite}" suite_key)
  if(NOT tests_of_${suite_key})
    continue()
  endif()
  list(JOIN "tests_of_${suite_key}" ":" filter)
  set(name "${suite}.*")
  string(APPEND content
    "add_test([==[${name}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${filter}]==])\n"
    "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${TEST_WORKING_DIR}]==]\n"
    "  SKIP_REGULAR_EXPRESSION [==[${all_skipped}]==]")
  foreach(item IN LISTS TEST_PROPERTIES)
    string(APPEND content " [==[${item}]==]")
  endforeach()
  string(APPEND content ")\n")
endforeach()
file(WRITE "${TESTS_FILE}" "${content}")
