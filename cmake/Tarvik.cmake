# Build conventions shared by every folder.

set(TARVIK_WARNINGS -Wall -Wextra -Werror)
set(TARVIK_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})

# Unity builds of the libraries: a folder's files are compiled in batches, each batch one
# translation unit, so that the headers they share (Qt's, the folder's own) are read and their
# templates instantiated once per batch instead of once per file; a folder's cold compile took
# a half to a third of the processor time. The files of a batch share one anonymous namespace,
# so a name a file keeps to itself and another file of its folder also has lives in the file's
# own named namespace. TARVIK_UNITY=OFF also finds a missing #include, which a batch hides
# behind its neighbour's.
# The tests' own files compile in batches too: each test file keeps its code in a namespace of
# its own, so that the helpers, fixtures and macros of two files of a batch cannot meet.
option(TARVIK_UNITY "Compile the libraries' and the tests' files in batches per folder (unity build)" ON)
set(TARVIK_UNITY_BATCH_SIZE 8 CACHE STRING "Files per unity batch of a library")
set(TARVIK_UNITY_TEST_BATCH_SIZE 8 CACHE STRING "Files per unity batch of a test folder")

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
    _tarvik_unity_batches(${name} "${_cpp}" ${TARVIK_UNITY_BATCH_SIZE})
  endif()
  tarvik_precompile(${name} LIBRARY)
endfunction()

# The unity batches of target <name> from its .cpp files <cpp>: sorted, <size> at a time, each batch a file <build>/<folder>/unity/<name>_<n>.cpp that includes its files by
# their path from the source root. CMake's own UNITY_BUILD includes them by absolute path, and the
# compiler cache keys a file on its text: a clone in another folder (a CI run) would compile every
# batch again. A batch file is written only when its text changes, so that a configure run does
# not make its batch compile again. The folder's files stay sources of the target (moc still
# reads them, an IDE still shows them) but are compiled only through their batch.
function(_tarvik_unity_batches name cpp size)
  list(SORT cpp)
  set(_dir ${CMAKE_CURRENT_BINARY_DIR}/unity)
  set(_batches)
  set(_text)
  set(_count 0)
  list(LENGTH cpp _left)
  foreach(_file IN LISTS cpp)
    file(RELATIVE_PATH _rel ${CMAKE_SOURCE_DIR} ${_file})
    string(APPEND _text "#include \"${_rel}\"\n")
    math(EXPR _count "${_count} + 1")
    math(EXPR _left "${_left} - 1")
    if(_count EQUAL size OR _left EQUAL 0)
      list(LENGTH _batches _n)
      set(_batch ${_dir}/${name}_${_n}.cpp)
      set(_text "// The unity batch ${_n} of ${name}, written by cmake/Tarvik.cmake.\n${_text}")
      set(_old)
      if(EXISTS ${_batch})
        file(READ ${_batch} _old)
      endif()
      if(NOT _old STREQUAL _text)
        file(WRITE ${_batch} "${_text}")
      endif()
      list(APPEND _batches ${_batch})
      set(_text)
      set(_count 0)
    endif()
  endforeach()
  # The batches of a folder that had more files before.
  file(GLOB _stale ${_dir}/${name}_*.cpp)
  list(REMOVE_ITEM _stale ${_batches})
  if(_stale)
    file(REMOVE ${_stale})
  endif()
  set_source_files_properties(${cpp} PROPERTIES HEADER_FILE_ONLY ON)
  target_sources(${name} PRIVATE ${_batches})
endfunction()

# The unity batches of a test folder's target <name> from its .cpp files <cpp>. A test file's
# code lies in a namespace of the file's own (its fixtures in an anonymous namespace within), so
# that the helpers, fixtures and macros of two files of one batch cannot meet; GCC warns of a
# TEST_F class whose fixture is of an anonymous namespace once its file is included rather than
# compiled (-Wsubobject-linkage), which holds for headers, not for a file that one batch
# includes once. A file that defines a QObject class of its own compiles on its own: moc names a
# class by its namespaces, and the program reads a window's class name (its settings and language
# section, the main window's checks of a list or document window), so that such a file's classes
# stay where they were; in a batch its names would reach the next file.
function(_tarvik_unity_test_batches name cpp)
  set(_batched)
  foreach(_file IN LISTS cpp)
    file(STRINGS ${_file} _qobject REGEX "^[ \t]*Q_OBJECT" LIMIT_COUNT 1)
    if(NOT _qobject)
      list(APPEND _batched ${_file})
    endif()
  endforeach()
  if(NOT _batched)
    return()
  endif()
  _tarvik_unity_batches(${name} "${_batched}" ${TARVIK_UNITY_TEST_BATCH_SIZE})
  target_compile_options(${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
endfunction()

# tarvik_test(<name> [WIDGETS] [PROGRAM <program>] LABELS ... DEPS ... [SOURCES ...] [ENVIRONMENT ...]
#             [SLOW ...])
# One GoogleTest binary per folder under tests/, from every .cpp in the current folder.
# WIDGETS gives the binary a QApplication (window tests); otherwise a QCoreApplication.
# SLOW names cases ("Suite.Case" regular expressions, matched whole) that need a large data
# set: they get the label `slow` besides the folder's, so that `scripts/test -LE slow` leaves
# them out of a developer's run while a full run (.ci/run) keeps them.
# PROGRAM puts the folder's cases into the program test_<program>, shared with the other
# folders that name it, instead of a binary of their own: a test program carries every library
# it links, and the folders whose tests link the whole application took 300-600 MB each in the
# checked build (and a link each). The cases keep their folder's test names, labels,
# environment and `slow` marks (the folder of a case is the folder of its source file); the
# target test_<name> still builds the folder's cases (it builds the shared program). Folders of
# one program must not share a test suite name nor a class or function name of their own
# (a suite of one name with two fixtures fails when it runs, two classes of one name are
# merged in silence); scripts/test-program-clashes looks for the latter.
function(tarvik_test name)
  cmake_parse_arguments(ARG "WIDGETS" "PROGRAM" "LABELS;DEPS;SOURCES;ENVIRONMENT;SLOW" ${ARGN})
  if(ARG_SOURCES)
    set(_src ${ARG_SOURCES})
  else()
    file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    file(GLOB _cpp CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    if(NOT _cpp)
      return()
    endif()
  endif()
  if(ARG_WIDGETS)
    set(_main tarvik_test_main_widgets)
    # The window tests share one precompiled header with QTest in it, whose content depends on
    # which of Qt's network and test libraries the program links: every window test links both.
    set(_qt Qt6::Network Qt6::Test)
  else()
    set(_main tarvik_test_main_core)
    set(_qt)
  endif()
  if(ARG_PROGRAM)
    set(_program test_${ARG_PROGRAM})
    if(TARGET ${_program})
      get_target_property(_kind ${_program} TARVIK_TEST_MAIN)
      if(NOT _kind STREQUAL _main)
        message(FATAL_ERROR "test ${name}: ${_program} has the main of ${_kind}, not ${_main}")
      endif()
    else()
      add_executable(${_program})
      set_target_properties(${_program} PROPERTIES TARVIK_TEST_MAIN ${_main})
      target_compile_options(${_program} PRIVATE ${TARVIK_WARNINGS})
      target_link_libraries(${_program} PRIVATE tarvik_test_support ${_main} GTest::gtest ${_qt})
      tarvik_precompile(${_program} TEST)
      set_property(GLOBAL APPEND PROPERTY TARVIK_SHARED_TEST_PROGRAMS ${_program})
    endif()
    # The folder's cases, compiled once and linked into the shared program.
    add_library(test_${name}_cases OBJECT ${_src})
    if(TARVIK_UNITY AND NOT ARG_SOURCES)
      _tarvik_unity_test_batches(test_${name}_cases "${_cpp}")
    endif()
    # Moc's output keeps the folder where a program of the folder's own put it: the compiler
    # cache keys a file on its include folders, so that the objects compiled for either serve.
    set_target_properties(test_${name}_cases PROPERTIES
      AUTOGEN_BUILD_DIR ${CMAKE_CURRENT_BINARY_DIR}/test_${name}_autogen)
    target_compile_options(test_${name}_cases PRIVATE ${TARVIK_WARNINGS})
    target_link_libraries(test_${name}_cases PUBLIC tarvik_test_support GTest::gtest ${ARG_DEPS} ${_qt})
    tarvik_precompile(test_${name}_cases TEST)
    target_link_libraries(${_program} PRIVATE test_${name}_cases)
    set_property(TARGET ${_program} APPEND PROPERTY TARVIK_TEST_CASE_LIBRARIES test_${name}_cases)
    add_custom_target(test_${name})
    add_dependencies(test_${name} ${_program})
    set_property(GLOBAL PROPERTY TARVIK_TEST_PROGRAM_${name} ${_program})
    file(RELATIVE_PATH _dir ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    string(REPLACE ";" "|" _labels "${ARG_LABELS}")
    string(REPLACE ";" "|" _env "${ARG_ENVIRONMENT}")
    string(REPLACE ";" "|" _slow "${ARG_SLOW}")
    set_property(TARGET ${_program} APPEND PROPERTY TARVIK_TEST_FOLDERS
      "set(TARVIK_FOLDER_NAME [==[${name}]==])\nset(TARVIK_FOLDER_DIR [==[${_dir}]==])\nset(TARVIK_FOLDER_LABELS [==[${_labels}]==])\nset(TARVIK_FOLDER_ENVIRONMENT [==[${_env}]==])\nset(TARVIK_FOLDER_SLOW [==[${_slow}]==])\ntarvik_test_folder()\n")
    return()
  endif()
  add_executable(test_${name} ${_src})
  if(TARVIK_UNITY AND NOT ARG_SOURCES)
    _tarvik_unity_test_batches(test_${name} "${_cpp}")
  endif()
  target_compile_options(test_${name} PRIVATE ${TARVIK_WARNINGS})
  target_link_libraries(test_${name} PRIVATE tarvik_test_support ${_main} GTest::gtest ${ARG_DEPS} ${_qt})
  set_property(GLOBAL PROPERTY TARVIK_TEST_PROGRAM_${name} test_${name})
  tarvik_precompile(test_${name} TEST)
  tarvik_add_case_tests(${name} test_${name} LABELS ${ARG_LABELS} ENVIRONMENT ${ARG_ENVIRONMENT}
    SLOW ${ARG_SLOW})
endfunction()

# tarvik_test_sources(<name> [SOURCES ...] [LIBRARIES ...] [DEPENDS ...])
# Adds to the program of test <name> (its own or the shared one) source files of other test
# folders' helpers, libraries and targets to build first. A helper that several folders of a
# shared program name is compiled into it once.
function(tarvik_test_sources name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES;DEPENDS" ${ARGN})
  get_property(_program GLOBAL PROPERTY TARVIK_TEST_PROGRAM_${name})
  if(NOT _program)
    return()
  endif()
  if(ARG_SOURCES)
    target_sources(${_program} PRIVATE ${ARG_SOURCES})
  endif()
  if(ARG_LIBRARIES)
    target_link_libraries(${_program} PRIVATE ${ARG_LIBRARIES})
  endif()
  if(ARG_DEPENDS)
    add_dependencies(${_program} ${ARG_DEPENDS})
  endif()
endfunction()

# tarvik_add_case_tests(<name> <target> LABELS ... [ENVIRONMENT ...] [SLOW ...])
# Registers every GoogleTest case of <target> as a ctest test "<name>/<Suite>.<Case>" with the
# given labels, listed from the binary when ctest starts (cmake/TarvikTestCases.cmake); the
# cases that SLOW matches also get the label `slow`.
function(tarvik_add_case_tests name target)
  cmake_parse_arguments(ARG "" "" "LABELS;ENVIRONMENT;SLOW" ${ARGN})
  string(REPLACE ";" "|" _env "${ARG_ENVIRONMENT}")
  string(REPLACE ";" "|" _labels "${ARG_LABELS}")
  string(REPLACE ";" "|" _slow "${ARG_SLOW}")
  _tarvik_case_include(${target} ${CMAKE_CURRENT_BINARY_DIR}
"set(TARVIK_FOLDER_NAME [==[${name}]==])
set(TARVIK_FOLDER_DIR [==[]==])
set(TARVIK_FOLDER_LABELS [==[${_labels}]==])
set(TARVIK_FOLDER_ENVIRONMENT [==[${_env}]==])
set(TARVIK_FOLDER_SLOW [==[${_slow}]==])
tarvik_test_folder()
")
endfunction()

# The test include file of <target>: the folders whose cases it holds (<folders>, calls of
# tarvik_test_folder), then the listing (cmake/TarvikTestCases.cmake).
function(_tarvik_case_include target bindir folders)
  set(_include ${bindir}/${target}_include.cmake)
  file(GENERATE OUTPUT ${_include} CONTENT
"set(TARVIK_BINARY [==[$<TARGET_FILE:${target}>]==])
set(TARVIK_ENVIRONMENT [==[TARVIK_SOURCE_DIR=${CMAKE_SOURCE_DIR}|TARVIK_RESOURCE_DIR=${CMAKE_BINARY_DIR}/bin]==])
set(TARVIK_INCLUDE_FILE [==[${_include}]==])
set(TARVIK_CASES_FILE [==[${bindir}/${target}_cases.cmake]==])
include([==[${TARVIK_CMAKE_DIR}/TarvikTestCases.cmake]==])
${folders}tarvik_register_cases()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_include})
endfunction()

# Registers the cases of the shared test programs (tarvik_test PROGRAM), once every folder has
# joined its program. Called at the end of tests/CMakeLists.txt.
function(tarvik_add_shared_test_programs)
  get_property(_programs GLOBAL PROPERTY TARVIK_SHARED_TEST_PROGRAMS)
  foreach(_program IN LISTS _programs)
    # A helper file that one folder holds and another adds (tarvik_test_sources) is the folder's.
    get_target_property(_own ${_program} SOURCES)
    get_target_property(_libraries ${_program} TARVIK_TEST_CASE_LIBRARIES)
    foreach(_library IN LISTS _libraries)
      get_target_property(_cases ${_library} SOURCES)
      if(_own AND _cases)
        list(REMOVE_ITEM _own ${_cases})
      endif()
    endforeach()
    set_property(TARGET ${_program} PROPERTY SOURCES ${_own})
    get_target_property(_folders ${_program} TARVIK_TEST_FOLDERS)
    string(REPLACE ";" "" _folders "${_folders}")
    _tarvik_case_include(${_program} ${CMAKE_CURRENT_BINARY_DIR} "${_folders}")
  endforeach()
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
