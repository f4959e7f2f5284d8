// The watcher program itself, copied into fake install trees: started where its application
// cannot be confirmed (also where a FIFO or a link stands for its desktop file), it ends at
// once with status 0 and starts nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "FakeInstall.h"
#include "StubLaunches.h"
#include "TempDir.h"
#include "TestProcesses.h"

using namespace DovecrestTesting;

namespace {

TEST(WatcherProgram, EndsQuietlyWhereItsApplicationCannotBeConfirmed) {
  TestSupport::TempDir dir;
  struct Case {
    const char* what;
    std::function<void(const FakeInstall&)> setUp;
  };
  const std::vector<Case> cases{
      {"no application, no desktop file", [](const FakeInstall&) {}},
      {"no desktop file", [](const FakeInstall& t) { t.addApplication(); }},
      {"a desktop file naming another program",
       [](const FakeInstall& t) {
         t.addApplication();
         t.addDesktopFile("/usr/bin/true");
       }},
      {"a desktop file but no application", [](const FakeInstall& t) { t.addDesktopFile(t.application().string()); }},
      // Something other than a regular file where the desktop file belongs: no open may wait
      // on it (a watcher held in open() is killed at the bound and reads as -1).
      {"a FIFO as the desktop file",
       [](const FakeInstall& t) {
         t.addApplication();
         std::filesystem::create_directories(t.desktopFile().parent_path());
         ASSERT_EQ(::mkfifo(t.desktopFile().c_str(), 0644), 0);
       }},
      {"a link to a FIFO as the desktop file",
       [](const FakeInstall& t) {
         t.addApplication();
         std::filesystem::create_directories(t.desktopFile().parent_path());
         ASSERT_EQ(::mkfifo((t.root / "fifo").c_str(), 0644), 0);
         std::filesystem::create_symlink(t.root / "fifo", t.desktopFile());
       }},
      {"a link to a desktop file naming the application",
       [](const FakeInstall& t) {
         t.addApplication();
         t.addDesktopFile(t.application().string());
         std::filesystem::rename(t.desktopFile(), t.root / "real.desktop");
         std::filesystem::create_symlink(t.root / "real.desktop", t.desktopFile());
       }},
  };
  int n = 0;
  for (const auto& c : cases) {
    FakeInstall tree(dir / ("tree" + std::to_string(n++)));
    tree.addWatcherProgram();
    c.setUp(tree);
    std::string output;
    EXPECT_EQ(TestSupport::finish(TestSupport::start({tree.watcher().string()}, {}, true), 60, &output), 0) << c.what;
    EXPECT_EQ(output, "") << c.what;
    EXPECT_TRUE(stubLaunches(tree.application()).empty()) << c.what;
  }
}

}  // namespace
