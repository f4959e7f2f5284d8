// Finding the application from the watcher's own place, on small fake install trees: the right
// layout, a missing or wrong desktop file, a missing application, links, and the build tree.
#include <gtest/gtest.h>

#include "ApplicationLocator.h"
#include "DesktopEntries/DesktopEntryValue.h"
#include "DesktopEntries/ExecLine.h"
#include "FakeInstall.h"
#include "TempDir.h"

using namespace Dovecrest;
using DovecrestTesting::FakeInstall;

namespace {

// Both paths are taken from the directory the watcher is in: for a watcher in build/libexec,
// "../bin" leads to build/bin.
const std::vector<InstallLayout> kDefault{{"../bin", "../share/applications"}};

// An Exec program in double quotes (the trees' paths hold spaces).
std::string quoted(const std::filesystem::path& program) {
  std::string text = "\"";
  text += program.string();
  text += '"';
  return text;
}

// Each case sets up a tree of its own and says whether the application may be found. Most cases
// break one thing about the first, so a failure points at the condition that is no longer checked.
TEST(ApplicationLocator, FindsTheApplicationOnlyWhenItsDesktopFileNamesIt) {
  TestSupport::TempDir dir;
  struct Case {
    const char* what;
    std::function<void(const FakeInstall&)> setUp;
    bool found;
  };
  const std::vector<Case> cases{
      {"the installed layout",
       [](const FakeInstall& t) {
         t.addApplication();
         t.addDesktopFile(quoted(t.application()) + " %U");
       },
       true},
      {"no desktop file", [](const FakeInstall& t) { t.addApplication(); }, false},
      {"a desktop file naming another program",
       [](const FakeInstall& t) {
         // The application is in place and the other program exists too, so only the name in the
         // desktop file can rule it out.
         t.addApplication();
         TestSupport::writeFile(t.root / "bin/other", "x");
         t.addDesktopFile(quoted(t.root / "bin/other"));
       },
       false},
      {"a desktop file naming the application of another tree",
       [&](const FakeInstall& t) {
         // Both trees have an application; finding one by its file name alone would wrongly pass
         // here.
         FakeInstall other(dir / "other-tree");
         other.addApplication();
         t.addApplication();
         t.addDesktopFile(quoted(other.application()));
       },
       false},
      {"a desktop file naming it only by its bare name",
       [](const FakeInstall& t) {
         // A bare name would have to be searched for in PATH, which could lead to a different
         // program.
         t.addApplication();
         t.addDesktopFile("tarnwick");
       },
       false},
      {"Exec only in a desktop action",
       [](const FakeInstall& t) {
         t.addApplication();
         // The right program, but in the wrong group: the value must come from [Desktop Entry].
         TestSupport::writeFile(t.desktopFile(), "[Desktop Entry]\nName=Tarnwick\n[Desktop Action new]\nExec=" +
                                                     quoted(t.application()) + "\n");
       },
       false},
      {"no application", [](const FakeInstall& t) { t.addDesktopFile(quoted(t.application())); }, false},
      {"an application that cannot be executed",
       [](const FakeInstall& t) {
         TestSupport::writeFile(t.application(), "not a program");
         t.addDesktopFile(quoted(t.application()));
       },
       false},
      {"a desktop file naming the application through a link",
       [](const FakeInstall& t) {
         t.addApplication();
         // The link stands beside the tree and points at its root, so "tree 8-link/bin/tarnwick"
         // and "tree 8/bin/tarnwick" are one file under two paths. The path expected back is the
         // tree's own, not the one through the link.
         std::filesystem::create_directory_symlink(t.root,
                                                   t.root.parent_path() / (t.root.filename().string() + "-link"));
         t.addDesktopFile(quoted(t.root.parent_path() / (t.root.filename().string() + "-link") / "bin/tarnwick"));
       },
       true},
  };
  // Numbers the trees, so that nothing one case leaves behind can be found by the next.
  int n = 0;
  for (const auto& c : cases) {
    FakeInstall tree(dir / ("tree " + std::to_string(n++)));  // a space on the way, quoted below
    std::filesystem::create_directories(tree.root / "libexec");
    c.setUp(tree);
    auto found = locateApplication(tree.watcher(), kDefault);
    if (c.found)
      EXPECT_EQ(found, tree.application()) << c.what;
    else
      EXPECT_EQ(found, std::nullopt) << c.what;
  }
}

TEST(ApplicationLocator, OtherLayoutsAndPaths) {
  TestSupport::TempDir dir;
  FakeInstall tree(dir / "plain");
  tree.addApplication();
  // Without quotes this time: the tree's name has no space that would split the path into two
  // arguments.
  tree.addDesktopFile(tree.application().string());
  EXPECT_EQ(locateApplication(tree.watcher(), kDefault), tree.application());

  // An install whose libexec sits two levels down still finds the build-tree layout after it.
  FakeInstall deep(dir / "deep");
  deep.addApplication();
  deep.addDesktopFile(deep.application().string());
  // Two directories below the root, so "../../bin" reaches the application while the default
  // "../bin" would look in lib/bin and find nothing.
  auto watcher = deep.root / "lib/x86_64-linux-gnu/dovecrest";
  std::vector<InstallLayout> layouts{{"../../bin", "../../share/applications"}};
  EXPECT_EQ(locateApplication(watcher, layouts), deep.application());
  EXPECT_EQ(locateApplication(watcher, kDefault), std::nullopt);
  // A relative watcher path gives no result, even with a layout that is otherwise usable.
  EXPECT_EQ(locateApplication("relative/libexec/dovecrest", kDefault), std::nullopt);
}

TEST(ApplicationLocator, ThisBuildKnowsItsInstallAndBuildTreeLayouts) {
  auto layouts = builtLayouts();
  ASSERT_FALSE(layouts.empty());
  // The build tree's layout has to come last, after any layout of the install.
  EXPECT_EQ(layouts.back(), (InstallLayout{"../bin", "../share/applications"}));
  // On Linux /proc/self/exe is a link to the running program, here the test itself; canonical
  // resolves it to the real path.
  EXPECT_EQ(ownExecutable(), std::filesystem::canonical("/proc/self/exe"));
}

// The build tree's desktop file names the build tree's application, so the uninstalled
// watcher finds the uninstalled application once it is built.
TEST(ApplicationLocator, TheBuildTreesDesktopFileNamesTheBuildTreesApplication) {
  std::filesystem::path build = TARNWICK_BUILD_DIR;
  auto text = TestSupport::readFile(build / "share/applications/com.keddrin.pellamore.desktop");
  auto exec = DesktopEntries::desktopEntryValue(text, "Exec");
  ASSERT_TRUE(exec);
  // Field codes are kept as arguments of their own after the program, so the first argument is the
  // program either way.
  auto arguments = DesktopEntries::execArguments(*exec, DesktopEntries::FieldCodes::keep);
  ASSERT_TRUE(arguments);
  EXPECT_EQ(std::filesystem::path(arguments->front()), build / "bin/tarnwick");
  EXPECT_EQ(DesktopEntries::desktopEntryValue(text, "Icon"), "com.keddrin.pellamore");
  EXPECT_EQ(DesktopEntries::desktopEntryValue(text, "Type"), "Application");
  // Skips only what needs the built program; the checks of the desktop file above have run by
  // then.
  if (!std::filesystem::exists(build / "bin/tarnwick"))
    GTEST_SKIP() << "the application is not built in this tree (" << (build / "bin/tarnwick") << ")";
  EXPECT_EQ(locateApplication(build / "libexec/dovecrest", builtLayouts()), build / "bin/tarnwick");
}

}  // namespace
