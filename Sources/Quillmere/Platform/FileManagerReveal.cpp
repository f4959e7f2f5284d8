/*
 * Asks the session bus's file manager to select the item and, when no proper reply comes, has the
 * desktop open the folder holding it; the caller may wait up to three seconds.
 */
#include "Platform/FileManagerReveal.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QUrl>

#include "Model/PathText.h"

namespace Quillmere {

QString fileManagerUri(const std::filesystem::path& path) {
  return QUrl::fromLocalFile(qtPath(path)).toString(QUrl::FullyEncoded);
}

// A trailing slash is dropped first, so "/a/b/" and "/a/b" both give "/a"; the root gives itself,
// and so does a bare name without a folder.
std::filesystem::path revealFallbackFolder(const std::filesystem::path& path) {
  auto clean = path.lexically_normal();
  if (!clean.has_filename()) clean = clean.parent_path();
  return clean.has_parent_path() ? clean.parent_path() : clean;
}

void revealInFileManager(const std::filesystem::path& path) {
  auto call = QDBusMessage::createMethodCall("org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                                             "org.freedesktop.FileManager1", "ShowItems");
  call << QStringList{fileManagerUri(path)} << QString();
  QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 3000);
  if (reply.type() == QDBusMessage::ReplyMessage) return;
  QDesktopServices::openUrl(QUrl::fromLocalFile(qtPath(revealFallbackFolder(path))));
}

}  // namespace Quillmere
