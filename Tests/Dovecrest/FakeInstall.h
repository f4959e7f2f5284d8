// A small install tree for the locator and the program: <root>/libexec/dovecrest,
// <root>/bin/tarnwick and <root>/share/applications/com.keddrin.pellamore.desktop, each part
// optional. Test thread only.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace DovecrestTesting {

struct FakeInstall {
  explicit FakeInstall(std::filesystem::path installRoot) : root(std::move(installRoot)) {}

  std::filesystem::path watcher() const { return root / "libexec/dovecrest"; }
  std::filesystem::path application() const { return root / "bin/tarnwick"; }
  std::filesystem::path desktopFile() const { return root / "share/applications/com.keddrin.pellamore.desktop"; }

  // The stub as bin/tarnwick.
  void addApplication() const;
  // A desktop file with this Exec line's value.
  void addDesktopFile(const std::string& exec) const;
  // The real watcher program as libexec/dovecrest.
  void addWatcherProgram() const;

  std::filesystem::path root;
};

}  // namespace DovecrestTesting
