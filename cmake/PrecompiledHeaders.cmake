# Qt's headers are most of the work of compiling each Qt source: parsed once
# into a precompiled header, shared by every target compiled with the same
# flags (GCC takes a shared header only then; -Winvalid-pch says when it
# refuses one, which would silently cost the time back). The headers are those
# most sources include, not all of Qt: loading a larger header costs more than
# it saves. Not in the fuzz build, whose clang compares its flags more strictly.

set(FAULTLEVEL_QT_PRECOMPILED
  <algorithm> <functional> <map> <optional> <string> <string_view> <variant> <vector>
  <QApplication> <QByteArray> <QCheckBox> <QComboBox> <QCoreApplication> <QDir> <QFile>
  <QHash> <QImage> <QKeyEvent> <QLabel> <QLineEdit> <QMenu> <QMessageBox> <QMimeData>
  <QPageLayout> <QPainter> <QPointer> <QPushButton> <QSettings> <QStandardPaths> <QString>
  <QStringList> <QTextDocument> <QTimer> <QWidget>)

# The libraries: pages compiles the header, sheet and cases take it.
function(faultlevel_precompile_libraries host)
  target_precompile_headers(${host} PRIVATE ${FAULTLEVEL_QT_PRECOMPILED})
  target_compile_options(${host} PRIVATE -Winvalid-pch)
  foreach(library IN LISTS ARGN)
    target_precompile_headers(${library} REUSE_FROM ${host})
    target_compile_options(${library} PRIVATE -Winvalid-pch)
  endforeach()
endfunction()

# The page tests: QtTest's macros depend on the test's folder, so their header
# is their own, compiled once by an empty object library in that folder.
function(faultlevel_precompile_page_test test)
  if(NOT TARGET page_test_precompiled)
    set(source ${CMAKE_CURRENT_BINARY_DIR}/page_test_precompiled.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "")
    add_library(page_test_precompiled OBJECT ${source})
    target_link_libraries(page_test_precompiled PRIVATE pages Qt6::Test)
    set_target_properties(page_test_precompiled PROPERTIES AUTOMOC OFF)
    target_precompile_headers(page_test_precompiled PRIVATE <QtTest> <QProcess> <QTemporaryDir>
      <QClipboard> <QPdfWriter> ${FAULTLEVEL_QT_PRECOMPILED})
  endif()
  target_precompile_headers(${test} REUSE_FROM page_test_precompiled)
  target_compile_options(${test} PRIVATE -Winvalid-pch)
endfunction()
