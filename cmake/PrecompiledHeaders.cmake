# Precompiled headers: the standard library and Qt headers that most files of a library
# include, parsed once per target instead of once per file (the files qmlcachegen writes for
# the QML module spend most of their compile time in the same few QML headers). Only
# third-party headers go in, so none changes between two builds; CMake rebuilds a target's
# precompiled header when its flags change. The header is built with the target's own flags
# (warnings as errors, the sanitizers), and -Winvalid-pch turns a header that does not fit a
# file into an error instead of a silent second parse.
#
#   tarnwick_precompile(target KIND...)  KIND: std, qt-core, qt-quick, qt-qml
#
# A file still includes what it uses: -DTARNWICK_PCH=OFF builds without them and shows a
# missing include.
option(TARNWICK_PCH "Precompile the common system headers of each target" ON)

set(TARNWICK_PCH_std
  <algorithm> <array> <chrono> <cstddef> <cstdint> <filesystem> <functional> <map> <memory>
  <mutex> <optional> <set> <string> <string_view> <utility> <variant> <vector>)
set(TARNWICK_PCH_qt-core
  <QAbstractListModel> <QDateTime> <QMetaObject> <QMetaType> <QObject> <QPointer> <QString>
  <QStringList> <QTimer> <QUrl> <QVariant> <QVariantList> <QVariantMap>)
set(TARNWICK_PCH_qt-quick <QQmlApplicationEngine> <QQmlComponent> <QQuickItem> <QQuickWindow>)
# What every file qmlcachegen writes for a QML file includes (most of their compile time).
set(TARNWICK_PCH_qt-qml
  <QtQml/qjsengine.h> <QtQml/qjsprimitivevalue.h> <QtQml/qjsvalue.h> <QtQml/qqmlcomponent.h>
  <QtQml/qqmlcontext.h> <QtQml/qqmlengine.h> <QtQml/qqmlprivate.h>)

function(tarnwick_precompile target)
  if(NOT TARNWICK_PCH)
    return()
  endif()
  set(headers "")
  foreach(kind IN LISTS ARGN)
    if(NOT DEFINED TARNWICK_PCH_${kind})
      message(FATAL_ERROR "tarnwick_precompile: no header set named ${kind}")
    endif()
    list(APPEND headers ${TARNWICK_PCH_${kind}})
  endforeach()
  target_precompile_headers(${target} PRIVATE ${headers})
  # A file built for another instruction set (-mavx2, say) cannot use the target's header.
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  foreach(source IN LISTS sources)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir})
    get_source_file_property(options ${source} TARGET_DIRECTORY ${target} COMPILE_OPTIONS)
    if(options MATCHES "(^|;)-m")
      set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
  endforeach()
  target_compile_options(${target} PRIVATE -Winvalid-pch)
endfunction()
