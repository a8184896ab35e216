# Run by ctest before it runs anything (a test include file): registers every case of one
# GoogleTest binary as a test of its own, so that `ctest -j` spreads the cases of a long
# binary over the cores and one case can be run alone (`ctest -R 'storage/SaveRKD\.'`).
#
# The include file sets TARVIK_BINARY, TARVIK_ENVIRONMENT (what every case gets),
# TARVIK_INCLUDE_FILE and TARVIK_CASES_FILE (the generated registrations, reused while the
# binary and TARVIK_INCLUDE_FILE, the file that sets these variables, are older than it), then
# calls tarvik_test_folder() once for each test folder whose cases the binary holds, with
# TARVIK_FOLDER_NAME (the prefix of its cases' names), TARVIK_FOLDER_DIR (its source folder
# from the source root; empty when the binary is the folder's alone), TARVIK_FOLDER_LABELS,
# TARVIK_FOLDER_ENVIRONMENT and TARVIK_FOLDER_SLOW set (lists separated by '|';
# TARVIK_FOLDER_SLOW holds "Suite.Case" regular expressions of the cases that also get the
# label `slow`), and last tarvik_register_cases(). A binary shared by several folders tells
# which folder a case belongs to by the source file GoogleTest names for it.
#
# Each case runs in a process of its own: the test databases are named after the process, so
# cases of one binary never share a database. A binary that is missing (not built) or cannot
# list its cases is registered whole (once per folder), so that ctest reports it instead of
# losing it.

set(_tarvik_folders "")

function(tarvik_test_folder)
  list(LENGTH _tarvik_folders i)
  list(APPEND _tarvik_folders ${i})
  set(_tarvik_folders "${_tarvik_folders}" PARENT_SCOPE)
  foreach(v NAME DIR LABELS ENVIRONMENT SLOW)
    set(_tarvik_folder_${i}_${v} "${TARVIK_FOLDER_${v}}" PARENT_SCOPE)
  endforeach()
endfunction()

# A quoted argument of the generated file; ';' stays a list separator (labels, environment).
function(_tarvik_quote out value)
  string(REPLACE "\\" "\\\\" value "${value}")
  string(REPLACE "\"" "\\\"" value "${value}")
  string(REPLACE "$" "\\$" value "${value}")
  set(${out} "\"${value}\"" PARENT_SCOPE)
endfunction()

# The labels and environment of folder <i> (as lists).
macro(_tarvik_folder_lists i)
  string(REPLACE "|" ";" _labels "${_tarvik_folder_${i}_LABELS}")
  string(REPLACE "|" ";" _env "${TARVIK_ENVIRONMENT}|${_tarvik_folder_${i}_ENVIRONMENT}")
  string(REGEX REPLACE ";$" "" _env "${_env}")
  string(REPLACE "|" ";" _slow "${_tarvik_folder_${i}_SLOW}")
endmacro()

function(_tarvik_properties out labels env)
  _tarvik_quote(l "${labels}")
  _tarvik_quote(e "${env}")
  set(${out} "PROPERTIES LABELS ${l} TIMEOUT 900 ENVIRONMENT ${e} SKIP_REGULAR_EXPRESSION \"\\\\[  SKIPPED \\\\]\""
      PARENT_SCOPE)
endfunction()

# Each folder as one test: the binary alone, or (shared) its listing, which fails as the
# listing did here.
function(_tarvik_register_whole)
  list(LENGTH _tarvik_folders n)
  foreach(i IN LISTS _tarvik_folders)
    _tarvik_folder_lists(${i})
    set(name "${_tarvik_folder_${i}_NAME}")
    if(n EQUAL 1)
      add_test("${name}" "${TARVIK_BINARY}")
    else()
      add_test("${name}" "${TARVIK_BINARY}" --gtest_list_tests)
    endif()
    set_tests_properties("${name}" PROPERTIES LABELS "${_labels}" TIMEOUT 900 ENVIRONMENT "${_env}")
  endforeach()
endfunction()

# The source file of every case of a shared binary, from GoogleTest's listing in JSON:
# sets _tarvik_file_<Suite.Case> in the caller.
macro(_tarvik_read_case_files json)
  # One line a list item: the brackets of JSON would hold the list's items together, and
  # GoogleTest writes '/' as "\/".
  file(READ "${json}" _json_lines)
  string(REPLACE "[" "(" _json_lines "${_json_lines}")
  string(REPLACE "]" ")" _json_lines "${_json_lines}")
  string(REPLACE "\\/" "/" _json_lines "${_json_lines}")
  string(REPLACE "\n" ";" _json_lines "${_json_lines}")
  set(_json_suite "")
  set(_json_case "")
  foreach(line IN LISTS _json_lines)
    if(line MATCHES "^      \"name\": \"([^\"]*)\",$")
      set(_json_suite "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^          \"name\": \"([^\"]*)\",$")
      set(_json_case "${_json_suite}.${CMAKE_MATCH_1}")
    elseif(line MATCHES "^          \"file\": \"([^\"]*)\",$")
      set("_tarvik_file_${_json_case}" "${CMAKE_MATCH_1}")
    endif()
  endforeach()
endmacro()

function(tarvik_register_cases)
  list(LENGTH _tarvik_folders _count)
  if(NOT EXISTS "${TARVIK_BINARY}")
    _tarvik_register_whole()
    return()
  endif()

  if(EXISTS "${TARVIK_CASES_FILE}" AND NOT "${TARVIK_BINARY}" IS_NEWER_THAN "${TARVIK_CASES_FILE}"
     AND NOT "${TARVIK_INCLUDE_FILE}" IS_NEWER_THAN "${TARVIK_CASES_FILE}")
    include("${TARVIK_CASES_FILE}")
    return()
  endif()

  set(_json "${TARVIK_CASES_FILE}.json")
  set(_json_arg)
  if(_count GREATER 1)
    file(REMOVE "${_json}")
    set(_json_arg "--gtest_output=json:${_json}")
  endif()
  execute_process(COMMAND "${TARVIK_BINARY}" --gtest_list_tests ${_json_arg}
                  OUTPUT_VARIABLE _out RESULT_VARIABLE _rc TIMEOUT 120)
  if(NOT _rc EQUAL 0 OR (_count GREATER 1 AND NOT EXISTS "${_json}"))
    message(WARNING "${TARVIK_BINARY} could not list its cases (${_rc}); it runs as one test")
    _tarvik_register_whole()
    return()
  endif()
  if(_count GREATER 1)
    _tarvik_read_case_files("${_json}")
  endif()

  # Per folder: the properties of its cases and of its slow ones.
  foreach(i IN LISTS _tarvik_folders)
    _tarvik_folder_lists(${i})
    _tarvik_properties(_props_${i} "${_labels}" "${_env}")
    set(_slow_labels ${_labels} slow)
    _tarvik_properties(_slow_props_${i} "${_slow_labels}" "${_env}")
    set(_slow_${i} "${_slow}")
  endforeach()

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
      # The case's folder: the only one, or the one that holds its source file.
      set(_folder "")
      if(_count EQUAL 1)
        set(_folder 0)
      else()
        set(_file "${_tarvik_file_${_case}}")
        foreach(i IN LISTS _tarvik_folders)
          if(_file MATCHES "(^|/)${_tarvik_folder_${i}_DIR}/[^/]+$")
            set(_folder ${i})
          endif()
        endforeach()
        if(_folder STREQUAL "")
          message(WARNING "${TARVIK_BINARY}: ${_case} (${_file}) is in none of its folders")
          get_filename_component(_program "${TARVIK_BINARY}" NAME)
          _tarvik_quote(qname "${_program}/${_case}")
          _tarvik_quote(qfilter "--gtest_filter=${_case}")
          string(APPEND _script "add_test(${qname} ${bin} ${qfilter})\n")
          continue()
        endif()
      endif()
      # A suite of one name in two folders has two fixtures: GoogleTest fails its cases.
      if(DEFINED "_suite_folder_${_suite}" AND NOT _suite_folder_${_suite} EQUAL _folder)
        message(WARNING "${TARVIK_BINARY}: the suite ${_suite} is in two folders (${_file})")
      endif()
      set("_suite_folder_${_suite}" ${_folder})
      set(_case_props "${_props_${_folder}}")
      foreach(pattern IN LISTS _slow_${_folder})
        if(_case MATCHES "^(${pattern})$")
          set(_case_props "${_slow_props_${_folder}}")
        endif()
      endforeach()
      _tarvik_quote(qname "${_tarvik_folder_${_folder}_NAME}/${_case}")
      _tarvik_quote(qfilter "--gtest_filter=${_case}")
      string(APPEND _script "add_test(${qname} ${bin} ${qfilter})\nset_tests_properties(${qname} ${_case_props})\n")
    endif()
  endforeach()
  file(WRITE "${TARVIK_CASES_FILE}" "${_script}")
  include("${TARVIK_CASES_FILE}")
endfunction()
