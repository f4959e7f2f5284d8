// Finds the application the watcher opens, from the watcher's own executable: both live under
// one prefix (the watcher in libexec/, the application in bin/, its desktop file in
// share/applications/), installed or in the build tree. The application counts only when its
// desktop file "com.keddrin.pellamore.desktop" names that very executable, so that a watcher
// copied elsewhere starts nothing. Reads a few files; any thread.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace Dovecrest {

// Where the application and its desktop file lie, relative to the watcher's folder.
struct InstallLayout {
  std::filesystem::path binFolder;           // "../bin"
  std::filesystem::path applicationsFolder;  // "../share/applications"

  friend bool operator==(const InstallLayout&, const InstallLayout&) = default;
};

// The layouts of this build: the configured install folders, then the build tree's.
std::vector<InstallLayout> builtLayouts();

// The application's absolute path by the first layout that holds it: an executable regular
// file whose desktop file's Exec starts the same file. None otherwise.
std::optional<std::filesystem::path> locateApplication(const std::filesystem::path& watcherExecutable,
                                                       const std::vector<InstallLayout>& layouts);

// This process's executable, with every link resolved; none when /proc cannot tell.
std::optional<std::filesystem::path> ownExecutable();

}  // namespace Dovecrest
