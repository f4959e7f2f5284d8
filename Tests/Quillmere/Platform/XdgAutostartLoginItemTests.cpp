// The watcher's autostart entry against a temporary config folder: the status table, a
// write that fails, the re-read, and the entry written for this watcher.
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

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

}  // namespace
