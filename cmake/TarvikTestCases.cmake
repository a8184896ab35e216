# Run by ctest before it runs anything (a test include file): registers every case of one
# GoogleTest binary as a test of its own, so that `ctest -j` spreads the cases of a long
# binary over the cores and one case can be run alone (`ctest -R 'storage/SaveRKD\.'`).
#
# Input variables: TARVIK_NAME (folder test name, the prefix of every case), TARVIK_BINARY,
# TARVIK_LABELS, TARVIK_ENVIRONMENT, TARVIK_SLOW (lists separated by '|'; TARVIK_SLOW holds
# "Suite.Case" regular expressions of the cases that also get the label `slow`),
# TARVIK_CASES_FILE (the generated registrations, reused while the binary and TARVIK_INCLUDE_FILE,
# the file that sets these variables, are older than it).
#
# Each case runs in a process of its own: the test databases are named after the process, so
# cases of one binary never share a database. A binary that is missing (not built) or cannot
# list its cases is registered whole, so that ctest reports it instead of losing it.

string(REPLACE "|" ";" _labels "${TARVIK_LABELS}")
string(REPLACE "|" ";" _env "${TARVIK_ENVIRONMENT}")
string(REPLACE "|" ";" _slow "${TARVIK_SLOW}")

# A quoted argument of the generated file; ';' stays a list separator (labels, environment).
function(_tarvik_quote out value)
  string(REPLACE "\\" "\\\\" value "${value}")
  string(REPLACE "\"" "\\\"" value "${value}")
  string(REPLACE "$" "\\$" value "${value}")
  set(${out} "\"${value}\"" PARENT_SCOPE)
endfunction()

function(_tarvik_properties out labels)
  _tarvik_quote(l "${labels}")
  _tarvik_quote(e "${_env}")
  set(${out} "PROPERTIES LABELS ${l} TIMEOUT 900 ENVIRONMENT ${e} SKIP_REGULAR_EXPRESSION \"\\\\[  SKIPPED \\\\]\""
      PARENT_SCOPE)
endfunction()

function(_tarvik_register_whole)
  add_test("${TARVIK_NAME}" "${TARVIK_BINARY}")
  set_tests_properties("${TARVIK_NAME}" PROPERTIES LABELS "${_labels}" TIMEOUT 900 ENVIRONMENT "${_env}")
endfunction()

if(NOT EXISTS "${TARVIK_BINARY}")
  _tarvik_register_whole()
  return()
endif()

if(EXISTS "${TARVIK_CASES_FILE}" AND NOT "${TARVIK_BINARY}" IS_NEWER_THAN "${TARVIK_CASES_FILE}"
   AND NOT "${TARVIK_INCLUDE_FILE}" IS_NEWER_THAN "${TARVIK_CASES_FILE}")
  include("${TARVIK_CASES_FILE}")
  return()
endif()

execute_process(COMMAND "${TARVIK_BINARY}" --gtest_list_tests
                OUTPUT_VARIABLE _out RESULT_VARIABLE _rc TIMEOUT 120)
if(NOT _rc EQUAL 0)
  message(WARNING "${TARVIK_BINARY} could not list its cases (${_rc}); it runs as one test")
  _tarvik_register_whole()
  return()
endif()

_tarvik_properties(props "${_labels}")
set(_slow_labels ${_labels} slow)
_tarvik_properties(slow_props "${_slow_labels}")
_tarvik_quote(bin "${TARVIK_BINARY}")
set(_script "")
set(_suite "")
string(REPLACE "\n" ";" _lines "${_out}")
foreach(line IN LISTS _lines)
  # "Suite." (possibly "Prefix/Suite.  # TypeParam = ...") or "  Case" (possibly "  Case/0  # GetParam() = ...")
  string(REGEX REPLACE " +#.*$" "" line "${line}")
  if(line MATCHES "^([^ ]+)\\.$")
    set(_suite "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^  ([^ ]+)$" AND NOT _suite STREQUAL "")
    set(_case "${_suite}.${CMAKE_MATCH_1}")
    if(_case MATCHES "(^|[./])DISABLED_")
      continue()
    endif()
    set(_case_props "${props}")
    foreach(pattern IN LISTS _slow)
      if(_case MATCHES "^(${pattern})$")
        set(_case_props "${slow_props}")
      endif()
    endforeach()
    _tarvik_quote(qname "${TARVIK_NAME}/${_case}")
    _tarvik_quote(qfilter "--gtest_filter=${_case}")
    string(APPEND _script "add_test(${qname} ${bin} ${qfilter})\nset_tests_properties(${qname} ${_case_props})\n")
  endif()
endforeach()
file(WRITE "${TARVIK_CASES_FILE}" "${_script}")
include("${TARVIK_CASES_FILE}")
