/*
 * Keeps the login item's state entirely on disk: the object holds just two paths, and each query
 * or change goes to the file system afresh. forCurrentUser works out both paths, picking the
 * watcher from the candidate folders. status and setEnabled then test that watcher first, except
 * when disabling, and act on the same entry file.
 */
#include "Platform/XdgAutostartLoginItem.h"

#include <QCoreApplication>
#include <QStandardPaths>

#include <cstring>
#include <system_error>

#include "DesktopEntries/ExecLine.h"
#include "Dovecrest/InstallFolders.h"
#include "Model/PathText.h"
#include "Platform/PlatformTexts.h"
#include "StorrowCore/DurableFile.h"

namespace Quillmere {

XdgAutostartLoginItem::XdgAutostartLoginItem(std::filesystem::path autostartFolder, std::filesystem::path watcher)
    : folder_(std::move(autostartFolder)), watcher_(std::move(watcher)) {}

XdgAutostartLoginItem XdgAutostartLoginItem::forCurrentUser() {
  auto config = fsPath(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
  auto watcher = watcherBeside(fsPath(QCoreApplication::applicationDirPath()), builtWatcherFolders());
  return XdgAutostartLoginItem(config / "autostart", watcher);
}

std::vector<std::filesystem::path> XdgAutostartLoginItem::builtWatcherFolders() {
  // When both configured folders are equal the list holds one entry, so watcherBeside does not
  // probe the same place twice.
  std::vector<std::filesystem::path> folders{DovecrestInstall::libexecFromBin};
  if (folders.front() != DovecrestInstall::buildTreeLibexecFromBin)
    folders.emplace_back(DovecrestInstall::buildTreeLibexecFromBin);
  return folders;
}

std::filesystem::path XdgAutostartLoginItem::watcherBeside(const std::filesystem::path& applicationFolder,
                                                           const std::vector<std::filesystem::path>& watcherFolders) {
  std::filesystem::path first;
  for (const auto& folder : watcherFolders) {
    // Normalising is purely textual: "/opt/app/bin" with "../libexec" gives a path under
    // "/opt/app/libexec", without resolving symbolic links.
    auto watcher = (applicationFolder / folder / DovecrestInstall::watcherProgram).lexically_normal();
    // With an error code the test yields false instead of throwing, so an unreadable folder is
    // passed over like one without the watcher.
    std::error_code ec;
    if (std::filesystem::is_regular_file(watcher, ec)) return watcher;
    if (first.empty()) first = watcher;
  }
  return first;
}

LoginItem::Status XdgAutostartLoginItem::status() const {
  std::error_code ec;
  // Checked before the entry, so an entry left behind by a vanished watcher reports notFound
  // rather than enabled.
  if (!std::filesystem::is_regular_file(watcher_, ec)) return Status::notFound;
  if (std::filesystem::exists(entryPath(), ec)) return Status::enabled;
  return Status::notRegistered;
}

std::string XdgAutostartLoginItem::entryText() const {
  return std::string(
             "[Desktop Entry]\n"
             "Type=Application\n"
             "Name=") +
         PlatformTexts::watcherEntryName +
         "\n"
         "Exec=" +
         DesktopEntries::quotedExecProgram(watcher_.string()) +
         "\n"
         "NoDisplay=true\n"
         "Terminal=false\n"
         "X-GNOME-Autostart-enabled=true\n";
}

std::optional<std::string> XdgAutostartLoginItem::setEnabled(bool on) {
  std::error_code ec;
  if (on) {
    // The ENOENT text is fixed because ec may be clear here, for example when the path is a
    // directory.
    if (!std::filesystem::is_regular_file(watcher_, ec)) return watcher_.string() + "：" + std::strerror(ENOENT);
    std::filesystem::create_directories(folder_, ec);
    // Test ec, not the call's result, which is also false when the folder already exists.
    if (ec) return folder_.string() + "：" + ec.message();
    if (auto failure = StorrowCore::writeFileDurably(entryPath(), entryText())) return failure->text();
    return std::nullopt;
  }
  // Removing an absent entry sets no error, so disabling twice succeeds, and it works without the
  // watcher too.
  std::filesystem::remove(entryPath(), ec);
  if (ec) return entryPath().string() + "：" + ec.message();
  return std::nullopt;
}

}  // namespace Quillmere
