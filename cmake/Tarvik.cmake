# Build conventions shared by every folder.

set(TARVIK_WARNINGS -Wall -Wextra -Werror)

# tarvik_library(<name> [DEPS ...])
# One static library per folder, from every .cpp in it; its public headers are included
# by folder path from the source root ("platform/mysql/MyConnection.h").
function(tarvik_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} STATIC ${_src})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${TARVIK_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# tarvik_test(<name> [WIDGETS] LABELS ... DEPS ... [SOURCES ...])
# One GoogleTest binary per folder under tests/, from every .cpp in the current folder.
# WIDGETS gives the binary a QApplication (window tests); otherwise a QCoreApplication.
function(tarvik_test name)
  cmake_parse_arguments(ARG "WIDGETS" "" "LABELS;DEPS;SOURCES" ${ARGN})
  if(ARG_SOURCES)
    set(_src ${ARG_SOURCES})
  else()
    file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  endif()
  add_executable(test_${name} ${_src})
  target_compile_options(test_${name} PRIVATE ${TARVIK_WARNINGS})
  if(ARG_WIDGETS)
    set(_main tarvik_test_main_widgets)
  else()
    set(_main tarvik_test_main_core)
  endif()
  target_link_libraries(test_${name} PRIVATE tarvik_test_support ${_main} GTest::gtest ${ARG_DEPS})
  add_test(NAME ${name} COMMAND test_${name})
  set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}" TIMEOUT 900
    ENVIRONMENT "TARVIK_SOURCE_DIR=${CMAKE_SOURCE_DIR};TARVIK_RESOURCE_DIR=${CMAKE_BINARY_DIR}/bin")
endfunction()

# tarvik_bench(<name> DEPS ...)
function(tarvik_bench name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp)
  add_executable(bench_${name} ${_src})
  target_compile_options(bench_${name} PRIVATE ${TARVIK_WARNINGS})
  target_link_libraries(bench_${name} PRIVATE tarvik_test_support benchmark::benchmark ${ARG_DEPS})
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
