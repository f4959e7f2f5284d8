#include "ApplicationLocator.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <variant>

#include "DesktopEntries/DesktopEntryValue.h"
#include "DesktopEntries/ExecLine.h"
#include "Dovecrest/InstallFolders.h"
#include "StorrowCore/DurableFile.h"
#include "WatcherTexts.h"

namespace Dovecrest {
namespace {

// A desktop file is a few hundred bytes; anything far larger is not one.
constexpr std::uint64_t kMaxDesktopFile = 256 * 1024;

// The desktop file's text when it is a regular file of a sensible size: a link is not
// followed and a FIFO is not waited on, so nothing planted there can hold the watcher.
std::optional<std::string> readDesktopFile(const std::filesystem::path& path) {
  auto read = StorrowCore::readRegularFile(path, kMaxDesktopFile);
  if (auto* text = std::get_if<std::string>(&read)) return std::move(*text);
  return std::nullopt;
}

bool isExecutableFile(const std::filesystem::path& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// Whether the desktop file's Exec starts `application` (the same file, whatever links lie on
// either way).
bool desktopFileStarts(const std::filesystem::path& desktopFile, const std::filesystem::path& application) {
  auto text = readDesktopFile(desktopFile);
  if (!text) return false;
  auto exec = DesktopEntries::desktopEntryValue(*text, "Exec");
  if (!exec) return false;
  auto arguments = DesktopEntries::execArguments(*exec, DesktopEntries::FieldCodes::keep);
  if (!arguments) return false;
  std::filesystem::path program = arguments->front();
  if (!program.is_absolute()) return false;
  std::error_code ec;
  return std::filesystem::equivalent(program, application, ec) && !ec;
}

}  // namespace

std::vector<InstallLayout> builtLayouts() {
  std::vector<InstallLayout> layouts{{DovecrestInstall::binFromLibexec, DovecrestInstall::applicationsFromLibexec}};
  InstallLayout buildTree{DovecrestInstall::buildTreeBinFromLibexec,
                          DovecrestInstall::buildTreeApplicationsFromLibexec};
  if (layouts.front() != buildTree) layouts.push_back(buildTree);
  return layouts;
}

std::optional<std::filesystem::path> locateApplication(const std::filesystem::path& watcherExecutable,
                                                       const std::vector<InstallLayout>& layouts) {
  if (!watcherExecutable.is_absolute()) return std::nullopt;
  auto folder = watcherExecutable.parent_path();
  for (const auto& layout : layouts) {
    auto application = (folder / layout.binFolder / texts::applicationExecutable).lexically_normal();
    auto desktopFile = (folder / layout.applicationsFolder / texts::applicationDesktopFile).lexically_normal();
    if (isExecutableFile(application) && desktopFileStarts(desktopFile, application)) return application;
  }
  return std::nullopt;
}

std::optional<std::filesystem::path> ownExecutable() {
  std::error_code ec;
  auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || !path.is_absolute()) return std::nullopt;
  return path;
}

}  // namespace Dovecrest
