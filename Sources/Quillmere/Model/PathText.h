// Paths between the engine (std::filesystem::path, bytes) and Qt (QString, the file-name
// encoding of the locale). Pure; any thread.
#pragma once

#include <QFile>
#include <QString>

#include <filesystem>

namespace Quillmere {

inline QString qtPath(const std::filesystem::path& path) { return QFile::decodeName(path.c_str()); }
inline std::filesystem::path fsPath(const QString& path) {
  return std::filesystem::path(QFile::encodeName(path).toStdString());
}

}  // namespace Quillmere
