# Build conventions shared by every folder.

set(TARVIK_WARNINGS -Wall -Wextra -Werror)
set(TARVIK_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})

# Unity builds of the libraries: a folder's files are compiled in batches, each batch one
# translation unit, so that the headers they share (Qt's, the folder's own) are read and their
# templates instantiated once per batch instead of once per file; a folder's cold compile took
# a half to a third of the processor time. The files of a batch share one anonymous namespace,
# so a name a file keeps to itself and another file of its folder also has lives in the file's
# own named namespace. Off until every folder compiles that way; TARVIK_UNITY=OFF also finds a
# missing #include, which a batch hides behind its neighbour's.
option(TARVIK_UNITY "Compile the libraries' files in batches per folder (unity build)" OFF)
set(TARVIK_UNITY_BATCH_SIZE 8 CACHE STRING "Files per unity batch of a library")

# tarvik_library(<name> [DEPS ...])
# One static library per folder, from every .cpp in it; its public headers are included
# by folder path from the source root ("platform/mysql/MyConnection.h").
function(tarvik_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  file(GLOB _cpp CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT _cpp)
    # A folder whose code has not landed yet: an empty interface keeps its users linking.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${_src})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${TARVIK_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  if(TARVIK_UNITY)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON
      UNITY_BUILD_BATCH_SIZE ${TARVIK_UNITY_BATCH_SIZE})
  endif()
  tarvik_precompile(${name} LIBRARY)
endfunction()

# tarvik_test(<name> [WIDGETS] LABELS ... DEPS ... [SOURCES ...] [ENVIRONMENT ...] [SLOW ...])
# One GoogleTest binary per folder under tests/, from every .cpp in the current folder.
# WIDGETS gives the binary a QApplication (window tests); otherwise a QCoreApplication.
# SLOW names cases ("Suite.Case" regular expressions, matched whole) that need a large data
# set: they get the label `slow` besides the folder's, so that `scripts/test -LE slow` leaves
# them out of a developer's run while a full run (.ci/run) keeps them.
function(tarvik_test name)
  cmake_parse_arguments(ARG "WIDGETS" "" "LABELS;DEPS;SOURCES;ENVIRONMENT;SLOW" ${ARGN})
  if(ARG_SOURCES)
    set(_src ${ARG_SOURCES})
  else()
    file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    file(GLOB _cpp CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    if(NOT _cpp)
      return()
    endif()
  endif()
  add_executable(test_${name} ${_src})
  target_compile_options(test_${name} PRIVATE ${TARVIK_WARNINGS})
  if(ARG_WIDGETS)
    set(_main tarvik_test_main_widgets)
  else()
    set(_main tarvik_test_main_core)
  endif()
  target_link_libraries(test_${name} PRIVATE tarvik_test_support ${_main} GTest::gtest ${ARG_DEPS})
  if(ARG_WIDGETS)
    # The window tests share one precompiled header with QTest in it, whose content depends on
    # which of Qt's network and test libraries the program links: every window test links both.
    target_link_libraries(test_${name} PRIVATE Qt6::Network Qt6::Test)
  endif()
  tarvik_precompile(test_${name} TEST)
  tarvik_add_case_tests(${name} test_${name} LABELS ${ARG_LABELS} ENVIRONMENT ${ARG_ENVIRONMENT}
    SLOW ${ARG_SLOW})
endfunction()

# tarvik_add_case_tests(<name> <target> LABELS ... [ENVIRONMENT ...] [SLOW ...])
# Registers every GoogleTest case of <target> as a ctest test "<name>/<Suite>.<Case>" with the
# given labels, listed from the binary when ctest starts (cmake/TarvikTestCases.cmake); the
# cases that SLOW matches also get the label `slow`.
function(tarvik_add_case_tests name target)
  cmake_parse_arguments(ARG "" "" "LABELS;ENVIRONMENT;SLOW" ${ARGN})
  set(_env "TARVIK_SOURCE_DIR=${CMAKE_SOURCE_DIR}" "TARVIK_RESOURCE_DIR=${CMAKE_BINARY_DIR}/bin" ${ARG_ENVIRONMENT})
  string(REPLACE ";" "|" _env "${_env}")
  string(REPLACE ";" "|" _labels "${ARG_LABELS}")
  string(REPLACE ";" "|" _slow "${ARG_SLOW}")
  set(_include ${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake)
  file(GENERATE OUTPUT ${_include} CONTENT
"set(TARVIK_NAME [==[${name}]==])
set(TARVIK_BINARY [==[$<TARGET_FILE:${target}>]==])
set(TARVIK_LABELS [==[${_labels}]==])
set(TARVIK_ENVIRONMENT [==[${_env}]==])
set(TARVIK_SLOW [==[${_slow}]==])
set(TARVIK_INCLUDE_FILE [==[${_include}]==])
set(TARVIK_CASES_FILE [==[${CMAKE_CURRENT_BINARY_DIR}/${target}_cases.cmake]==])
include([==[${TARVIK_CMAKE_DIR}/TarvikTestCases.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_include})
endfunction()

# tarvik_bench(<name> DEPS ...)
function(tarvik_bench name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(bench_${name} ${_src})
  target_compile_options(bench_${name} PRIVATE ${TARVIK_WARNINGS})
  target_link_libraries(bench_${name} PRIVATE tarvik_test_support benchmark::benchmark ${ARG_DEPS})
  tarvik_precompile(bench_${name} LIBRARY)
endfunction()

# Run-time resources (Lang/, dbSQL/, report/, HELP/) are copied next to the executables.
function(tarvik_install_resources)
  file(GLOB_RECURSE _res CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/*)
  set(_out)
  foreach(f IN LISTS _res)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/resources ${f})
    set(dst ${CMAKE_BINARY_DIR}/bin/${rel})
    add_custom_command(OUTPUT ${dst} COMMAND ${CMAKE_COMMAND} -E copy_if_different ${f} ${dst} DEPENDS ${f})
    list(APPEND _out ${dst})
  endforeach()
  add_custom_target(tarvik_resources ALL DEPENDS ${_out})
endfunction()
