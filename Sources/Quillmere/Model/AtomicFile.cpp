/*
 * Reads whole files and replaces them through Qt, turning each failed step into a FileFailure that
 * carries the path and Qt's error text. A write changes the target only at commit, so a failure
 * before that leaves the old content in place.
 */
#include "Model/AtomicFile.h"

#include <QFile>
#include <QSaveFile>

#include "Model/PathText.h"

namespace Quillmere {
namespace {

FileFailure failure(const std::filesystem::path& path, const QString& text) {
  return FileFailure{path.string() + "：" + text.toStdString()};
}

}  // namespace

std::variant<std::string, FileFailure> readWholeFile(const std::filesystem::path& path) {
  QFile file(qtPath(path));
  if (!file.open(QIODevice::ReadOnly)) return failure(path, file.errorString());
  QByteArray bytes = file.readAll();
  // readAll has no failure result of its own and may return partial data, so the error state
  // decides.
  if (file.error() != QFileDevice::NoError) return failure(path, file.errorString());
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

std::optional<FileFailure> writeFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
  QSaveFile file(qtPath(path));
  if (!file.open(QIODevice::WriteOnly)) return failure(path, file.errorString());
  if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size())) {
    // Takes the error text before cancelling, so it describes the failed write.
    auto error = failure(path, file.errorString());
    file.cancelWriting();
    return error;
  }
  if (!file.commit()) return failure(path, file.errorString());
  return std::nullopt;
}

}  // namespace Quillmere
