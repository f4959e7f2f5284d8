// The watcher's autostart entry against a temporary config folder: the status table, a
// write that fails, the re-read, the entry written for this watcher (also one whose path holds
// line breaks), and where the watcher is looked for beside the application.
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "DesktopEntries/DesktopEntryValue.h"
#include "DesktopEntries/ExecLine.h"
#include "Platform/XdgAutostartLoginItem.h"
#include "TempDir.h"

using namespace Quillmere;
using Status = LoginItem::Status;

namespace {

std::string readText(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Fixture {
  TestSupport::TempDir temp;
  std::filesystem::path autostart = temp / "config" / "autostart";
  std::filesystem::path watcher = temp / "app" / "libexec" / "dovecrest";

  void installWatcher() {
    std::filesystem::create_directories(watcher.parent_path());
    std::ofstream(watcher) << "#!/bin/sh\n";
  }
};

TEST(XdgAutostartLoginItem, StatusFollowsTheEntryAndTheWatcher) {
  Fixture f;
  XdgAutostartLoginItem item(f.autostart, f.watcher);
  EXPECT_EQ(item.status(), Status::notFound);
  f.installWatcher();
  EXPECT_EQ(item.status(), Status::notRegistered);

  EXPECT_EQ(item.setEnabled(true), std::nullopt);
  EXPECT_EQ(item.status(), Status::enabled);
  EXPECT_EQ(item.entryPath(), f.autostart / "com.keddrin.pellamore.brimlock.desktop");
  std::string entry = readText(item.entryPath());
  EXPECT_NE(entry.find("[Desktop Entry]\nType=Application\n"), std::string::npos);
  EXPECT_NE(entry.find("Exec=\"" + f.watcher.string() + "\"\n"), std::string::npos);
  // No temporary is left beside the entry.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(f.autostart), {}), 1);

  // Read again by a fresh object, as the page does when shown.
  EXPECT_EQ(XdgAutostartLoginItem(f.autostart, f.watcher).status(), Status::enabled);

  EXPECT_EQ(item.setEnabled(false), std::nullopt);
  EXPECT_EQ(item.status(), Status::notRegistered);
  EXPECT_FALSE(std::filesystem::exists(item.entryPath()));
  // Switching off twice is no failure.
  EXPECT_EQ(item.setEnabled(false), std::nullopt);
}

TEST(XdgAutostartLoginItem, RegisteringWithoutTheWatcherFailsWithPathAndReason) {
  Fixture f;
  XdgAutostartLoginItem item(f.autostart, f.watcher);
  auto failure = item.setEnabled(true);
  ASSERT_TRUE(failure);
  EXPECT_EQ(*failure, f.watcher.string() + "：No such file or directory");
  EXPECT_FALSE(std::filesystem::exists(item.entryPath()));
  EXPECT_EQ(item.status(), Status::notFound);
}

TEST(XdgAutostartLoginItem, AFailingWriteReportsItAndLeavesTheStatus) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  Fixture f;
  f.installWatcher();
  std::filesystem::create_directories(f.autostart);
  chmod(f.autostart.c_str(), 0555);
  XdgAutostartLoginItem item(f.autostart, f.watcher);
  auto failure = item.setEnabled(true);
  chmod(f.autostart.c_str(), 0755);
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->rfind(item.entryPath().string() + "：", 0), 0u) << *failure;
  EXPECT_EQ(item.status(), Status::notRegistered);
}

TEST(XdgAutostartLoginItem, AFolderInTheWayFailsTheWriteAndTheRemoval) {
  // Works for root too: a folder where the entry should be cannot be replaced or removed.
  Fixture f;
  f.installWatcher();
  XdgAutostartLoginItem item(f.autostart, f.watcher);
  std::filesystem::create_directories(item.entryPath() / "child");
  EXPECT_TRUE(item.setEnabled(true).has_value());
  auto failure = item.setEnabled(false);
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->rfind(item.entryPath().string() + "：", 0), 0u) << *failure;
}

// A path with a line feed must not end the Exec value and start keys of its own: the entry has
// one Exec line, and it reads back as the watcher alone.
TEST(XdgAutostartLoginItem, TheEntryQuotesAnyWatcherPathOnItsOneExecLine) {
  const std::vector<std::filesystem::path> watchers{
      "/usr/libexec/dovecrest",
      "/opt/a b/libexec/dovecrest",
      "/opt/x\nHidden=true\nExec=/bin/sh/libexec/dovecrest",
      "/opt/cr\rtab\t/libexec/dovecrest",
  };
  for (const auto& watcher : watchers) {
    XdgAutostartLoginItem item("/nonexistent/autostart", watcher);
    auto entry = item.entryText();
    std::size_t execLines = 0;
    for (std::size_t at = entry.find("\nExec="); at != std::string::npos; at = entry.find("\nExec=", at + 1))
      ++execLines;
    EXPECT_EQ(execLines, 1u) << entry;
    EXPECT_EQ(DesktopEntries::desktopEntryValue(entry, "Hidden"), std::nullopt) << entry;
    auto exec = DesktopEntries::desktopEntryValue(entry, "Exec");
    ASSERT_TRUE(exec) << entry;
    EXPECT_EQ(DesktopEntries::execArguments(*exec, DesktopEntries::FieldCodes::keep),
              std::vector<std::string>{watcher.string()})
        << entry;
  }
}

TEST(XdgAutostartLoginItem, FindsTheWatcherWhereTheInstallPutsIt) {
  TestSupport::TempDir temp;
  auto tree = [&](const std::string& name, const std::filesystem::path& watcherFolder) {
    auto root = temp / name;
    std::filesystem::create_directories(root / "bin");
    if (!watcherFolder.empty()) {
      std::filesystem::create_directories(root / watcherFolder);
      std::ofstream(root / watcherFolder / "dovecrest") << "#!/bin/sh\n";
    }
    return root;
  };
  const std::vector<std::filesystem::path> multiarch{"../lib/x86_64-linux-gnu", "../libexec"};
  struct Case {
    const char* what;
    std::filesystem::path installedIn;  // relative to the tree; empty: not installed
    std::filesystem::path expected;     // relative to the tree
  } cases[] = {
      {"in the first folder", "lib/x86_64-linux-gnu", "lib/x86_64-linux-gnu/dovecrest"},
      {"in the second folder only", "libexec", "libexec/dovecrest"},
      {"nowhere: the first folder is named", "", "lib/x86_64-linux-gnu/dovecrest"},
  };
  int n = 0;
  for (const auto& c : cases) {
    auto root = tree("tree" + std::to_string(n++), c.installedIn);
    EXPECT_EQ(XdgAutostartLoginItem::watcherBeside(root / "bin", multiarch), root / c.expected) << c.what;
  }

  // This build's own install folders, as CMake configured them: the installed application's
  // login item finds the installed watcher, and the build tree's finds the build tree's.
  std::filesystem::path bindir = TARNWICK_INSTALL_FULL_BINDIR, libexecdir = TARNWICK_INSTALL_FULL_LIBEXECDIR;
  auto installed = tree("installed", libexecdir.relative_path());
  EXPECT_EQ(XdgAutostartLoginItem::watcherBeside(installed / bindir.relative_path(),
                                                 XdgAutostartLoginItem::builtWatcherFolders()),
            installed / libexecdir.relative_path() / "dovecrest");
  auto built = tree("built", "libexec");
  EXPECT_EQ(XdgAutostartLoginItem::watcherBeside(built / "bin", XdgAutostartLoginItem::builtWatcherFolders()),
            built / "libexec/dovecrest");
  XdgAutostartLoginItem item(temp / "autostart", XdgAutostartLoginItem::watcherBeside(
                                                     built / "bin", XdgAutostartLoginItem::builtWatcherFolders()));
  EXPECT_EQ(item.status(), Status::notRegistered);
}

}  // namespace
