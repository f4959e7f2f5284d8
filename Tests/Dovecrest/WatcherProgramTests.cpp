// The watcher program itself, copied into fake install trees: started where its application
// cannot be confirmed, it ends at once with status 0 and starts nothing.
#include <gtest/gtest.h>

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
