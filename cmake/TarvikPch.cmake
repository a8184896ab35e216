# Precompiled headers. Nearly every source file reads the same Qt and standard headers again
# (a window test's file spent about 9 of its 21 s on them); each kind of target reads them once
# from a header precompiled by a small target of its own and shared by all targets of that kind
# (REUSE_FROM), so that a build precompiles four headers, not one per target:
#   tarvik_pch_core          libraries without widgets (QtCore and the standard library)
#   tarvik_pch_widgets       libraries with widgets (also QtGui and QtWidgets), the programs
#   tarvik_pch_test_core     tests without widgets (the core set and GoogleTest)
#   tarvik_pch_test_widgets  window tests (the widgets set, GoogleTest and QTest)
# A precompiled header serves only a compilation with the same options and the same macros from
# the command line as its own (gcc refuses it otherwise: -Winvalid-pch, an error under -Werror),
# so each host target links just the Qt libraries that every user of it links.
# TARVIK_PCH=OFF builds without them (to measure, or to find a missing #include: a header set
# included everywhere hides one).
option(TARVIK_PCH "Precompile the common Qt, standard and GoogleTest headers" ON)

set(TARVIK_PCH_CORE_HEADERS
  <algorithm> <chrono> <functional> <map> <memory> <optional> <vector>
  <QByteArray> <QCoreApplication> <QDate> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList>
  <QLocale> <QMap> <QObject> <QPointer> <QRegularExpression> <QSet> <QString> <QStringList>
  <QTimer> <QVariant>)
set(TARVIK_PCH_WIDGETS_HEADERS ${TARVIK_PCH_CORE_HEADERS}
  <QKeyEvent> <QPainter>
  <QAction> <QApplication> <QCheckBox> <QComboBox> <QDateEdit> <QDialog> <QFileDialog>
  <QGridLayout> <QHBoxLayout> <QHeaderView> <QLabel> <QLineEdit> <QListWidget> <QMdiArea>
  <QMdiSubWindow> <QMenu> <QMessageBox> <QPlainTextEdit> <QPushButton> <QRadioButton>
  <QSplitter> <QTabWidget> <QTimeEdit> <QToolButton> <QTreeWidget> <QVBoxLayout> <QWidget>)
set(TARVIK_PCH_TEST_CORE_HEADERS ${TARVIK_PCH_CORE_HEADERS} <thread> <QTemporaryDir> <gtest/gtest.h>)
set(TARVIK_PCH_TEST_WIDGETS_HEADERS ${TARVIK_PCH_WIDGETS_HEADERS} <thread> <QTemporaryDir>
  <gtest/gtest.h> <QTest>)

# QTest's header reads the test's build and source folder from macros that Qt's CMake files
# define per target (for QFINDTESTDATA, which these tests do not use: they find their files
# through TARVIK_SOURCE_DIR). A value per target would keep the window tests from sharing one
# precompiled header, so the macros are left out.
if(TARVIK_PCH AND TARGET Qt6::Test)
  get_target_property(_defs Qt6::Test INTERFACE_COMPILE_DEFINITIONS)
  if(_defs)
    list(FILTER _defs EXCLUDE REGEX "QT_TESTCASE_(BUILD|SOURCE)DIR")
    set_target_properties(Qt6::Test PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${_defs}")
  endif()
endif()

function(_tarvik_pch_host name headers)
  set(_src ${CMAKE_BINARY_DIR}/pch/${name}.cpp)
  if(NOT EXISTS ${_src})
    file(WRITE ${_src} "// Only the precompiled header of ${name} is wanted from this target.\n")
  endif()
  add_library(${name} STATIC EXCLUDE_FROM_ALL ${_src})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  target_compile_options(${name} PRIVATE ${TARVIK_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARGN})
  target_precompile_headers(${name} PRIVATE ${headers})
endfunction()

if(TARVIK_PCH)
  _tarvik_pch_host(tarvik_pch_core "${TARVIK_PCH_CORE_HEADERS}" Qt6::Core)
  _tarvik_pch_host(tarvik_pch_widgets "${TARVIK_PCH_WIDGETS_HEADERS}" Qt6::Widgets)
endif()

# The test hosts need GoogleTest, found by tests/CMakeLists.txt.
function(tarvik_pch_test_hosts)
  if(TARVIK_PCH)
    _tarvik_pch_host(tarvik_pch_test_core "${TARVIK_PCH_TEST_CORE_HEADERS}" Qt6::Core GTest::gtest)
    _tarvik_pch_host(tarvik_pch_test_widgets "${TARVIK_PCH_TEST_WIDGETS_HEADERS}"
      Qt6::Widgets Qt6::Network Qt6::Test GTest::gtest)
  endif()
endfunction()

# tarvik_precompile(<target> LIBRARY|TEST)
# Marks <target> for the shared precompiled header of its kind; which one (with widgets or
# without) is decided when every target is known (tarvik_assign_precompiled_headers).
function(tarvik_precompile target kind)
  if(TARVIK_PCH)
    set_property(GLOBAL APPEND PROPERTY TARVIK_PCH_TARGETS "${target}|${kind}")
  endif()
endfunction()

# Whether <target> links <library> (such as Qt6::Widgets), itself or through the libraries it
# links, as far as their usage requirements (the macros among them) reach it.
function(_tarvik_links target library out)
  string(REPLACE "Qt6::" "Qt::" _alias "${library}")
  set(_seen)
  set(_todo ${target})
  set(_first TRUE)
  while(_todo)
    list(POP_FRONT _todo t)
    if(t IN_LIST _seen)
      continue()
    endif()
    list(APPEND _seen ${t})
    if(t STREQUAL library OR t STREQUAL _alias)
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
    if(NOT TARGET ${t})
      continue()
    endif()
    get_target_property(_imported ${t} IMPORTED)
    if(_imported)
      continue()
    endif()
    # The target's own libraries, and of those only what they pass on to their users.
    if(_first)
      get_target_property(_libs ${t} LINK_LIBRARIES)
      set(_first FALSE)
    else()
      get_target_property(_libs ${t} INTERFACE_LINK_LIBRARIES)
    endif()
    foreach(l IN LISTS _libs)
      if(l AND NOT l MATCHES "^\\$<")
        list(APPEND _todo ${l})
      endif()
    endforeach()
  endwhile()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

# Gives every marked target the shared precompiled header of its kind. Called once at the end
# of the top-level CMakeLists.txt, when all targets and their libraries are known.
function(tarvik_assign_precompiled_headers)
  if(NOT TARVIK_PCH)
    return()
  endif()
  get_property(_marked GLOBAL PROPERTY TARVIK_PCH_TARGETS)
  foreach(entry IN LISTS _marked)
    string(REPLACE "|" ";" entry "${entry}")
    list(GET entry 0 target)
    list(GET entry 1 kind)
    _tarvik_links(${target} Qt6::Widgets _widgets)
    if(kind STREQUAL "TEST")
      if(NOT TARGET tarvik_pch_test_core)
        continue()
      endif()
      set(_host tarvik_pch_test_core)
      if(_widgets)
        # QTest's header depends on these two; a window test without them keeps the core set.
        _tarvik_links(${target} Qt6::Test _test)
        _tarvik_links(${target} Qt6::Network _network)
        if(_test AND _network)
          set(_host tarvik_pch_test_widgets)
        endif()
      endif()
    else()
      set(_host tarvik_pch_core)
      if(_widgets)
        set(_host tarvik_pch_widgets)
      endif()
    endif()
    target_precompile_headers(${target} REUSE_FROM ${_host})
    _tarvik_moc_without_header(${target})
  endforeach()
endfunction()

# Moc's output of a target's headers is compiled in one file of its own (mocs_compilation.cpp).
# Where no header of the target declares a class for moc (its classes for moc, if any, lie in
# its .cpp files, whose output they include themselves), that file is empty, and reading the
# precompiled header into it cost 1 to 4 s of a core for nothing: it is compiled without. The
# headers moc looks at are those among the target's sources and those beside a source of the
# same base name.
function(_tarvik_moc_without_header target)
  get_target_property(_automoc ${target} AUTOMOC)
  if(NOT _automoc)
    return()
  endif()
  get_target_property(_sources ${target} SOURCES)
  get_target_property(_srcdir ${target} SOURCE_DIR)
  set(_headers)
  foreach(_s IN LISTS _sources)
    if(_s MATCHES "^\\$<")
      continue()
    endif()
    if(NOT IS_ABSOLUTE "${_s}")
      set(_s "${_srcdir}/${_s}")
    endif()
    if(_s MATCHES "\\.h$")
      list(APPEND _headers "${_s}")
    elseif(_s MATCHES "\\.cpp$")
      string(REGEX REPLACE "\\.cpp$" ".h" _h "${_s}")
      list(APPEND _headers "${_h}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES _headers)
  foreach(_h IN LISTS _headers)
    if(EXISTS "${_h}")
      file(STRINGS "${_h}" _moc REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE")
      if(_moc)
        return()
      endif()
    endif()
  endforeach()
  get_target_property(_autogen ${target} AUTOGEN_BUILD_DIR)
  if(NOT _autogen)
    get_target_property(_bindir ${target} BINARY_DIR)
    set(_autogen "${_bindir}/${target}_autogen")
  endif()
  set_source_files_properties("${_autogen}/mocs_compilation.cpp" TARGET_DIRECTORY ${target}
    PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()
