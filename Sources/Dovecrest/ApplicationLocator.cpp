#include "ApplicationLocator.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include "DesktopEntries/DesktopEntryValue.h"
#include "DesktopEntries/ExecLine.h"
#include "WatcherTexts.h"

namespace Dovecrest {
namespace {

// A desktop file is a few hundred bytes; anything far larger is not one.
constexpr std::streamsize kMaxDesktopFile = 256 * 1024;

std::optional<std::string> readSmallFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text(static_cast<std::size_t>(kMaxDesktopFile) + 1, '\0');
  in.read(text.data(), kMaxDesktopFile + 1);
  if (in.bad() || in.gcount() > kMaxDesktopFile) return std::nullopt;
  text.resize(static_cast<std::size_t>(in.gcount()));
  return text;
}

bool isExecutableFile(const std::filesystem::path& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// Whether the desktop file's Exec starts `application` (the same file, whatever links lie on
// either way).
bool desktopFileStarts(const std::filesystem::path& desktopFile, const std::filesystem::path& application) {
  auto text = readSmallFile(desktopFile);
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
  std::vector<InstallLayout> layouts{{DOVECREST_INSTALL_BIN_FROM_LIBEXEC, DOVECREST_INSTALL_APPLICATIONS_FROM_LIBEXEC}};
  InstallLayout buildTree{"../bin", "../share/applications"};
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
