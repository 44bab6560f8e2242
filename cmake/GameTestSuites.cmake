# Run after a test program is built (cmake -P): lists its GoogleTest cases
# and writes one CTest test per test suite, which runs that suite's cases in
# one process. Every process of the sanitizer build pays the sanitizers'
# start-up and the leak check at exit, so a process per suite instead of a
# process per case keeps most of that cost out of the test run; the suites
# still run side by side, and a failing case is named in its suite's output.
#
# Variables: TEST_EXECUTABLE, CTEST_FILE (written), TEST_ENVIRONMENT (a list
# of NAME=value set for each test), DISCOVERY_TIMEOUT (seconds).
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
                OUTPUT_VARIABLE listing ERROR_VARIABLE listing_errors
                RESULT_VARIABLE result TIMEOUT ${DISCOVERY_TIMEOUT})
if(NOT result EQUAL 0)
  file(REMOVE "${CTEST_FILE}")
  message(FATAL_ERROR "${TEST_EXECUTABLE} --gtest_list_tests failed (${result}):\n${listing}${listing_errors}")
endif()

# The listing has a line per suite ("Suite." or "Prefix/Suite.", perhaps
# followed by a comment naming the type parameter) and an indented line per
# case under it.
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites)
set(current)
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.")
    set(current "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^  ([^ ]+)" AND current)
    if(NOT current IN_LIST suites)
      list(APPEND suites "${current}")
    endif()
  endif()
endforeach()

# Tests are named <program>.<suite>: two programs of one folder may have a
# suite of the same name.
get_filename_component(program "${TEST_EXECUTABLE}" NAME)
set(content "# Written by cmake/GameTestSuites.cmake from ${TEST_EXECUTABLE}\n")
foreach(suite IN LISTS suites)
  set(test "${program}.${suite}")
  string(APPEND content
    "add_test([=[${test}]=] [==[${TEST_EXECUTABLE}]==] [=[--gtest_filter=${suite}.*]=])\n"
    "set_tests_properties([=[${test}]=] PROPERTIES ENVIRONMENT [==[${TEST_ENVIRONMENT}]==])\n")
endforeach()
file(WRITE "${CTEST_FILE}" "${content}")
