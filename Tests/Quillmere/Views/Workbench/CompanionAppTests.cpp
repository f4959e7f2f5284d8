// The companion hand-off: the desktop file read, its lookup, a real start without a shell,
// and the alert when the companion is missing.
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include "TempDir.h"
#include "Views/Workbench/CompanionApp.h"

namespace Quillmere {
namespace {

using TestSupport::TempDir;

// The body sits between a comment line and a second group with its own Exec. A reader that ran
// past [Desktop Entry] would pick up /bin/false.
void writeDesktop(const std::filesystem::path& path, const std::string& body) {
  TestSupport::writeFile(path, "# comment\n[Desktop Entry]\n" + body + "\n[Desktop Action x]\nExec=/bin/false\n");
}

TEST(CompanionApp, DesktopEntryReadingAndHiddenEntries) {
  TempDir temp;
  // The doubled backslash puts a literal \s into the file. The value becomes "/usr/bin/env A=1 %U"
  // and splits into the program, A=1 and %U; the last is dropped, as there are no files or
  // addresses to pass.
  writeDesktop(temp / "app.desktop", "Type=Application\nName=Ambrelis\nExec=/usr/bin/env\\sA=1 %U\n");
  auto launch = readDesktopLaunch(QString::fromStdString((temp / "app.desktop").string()));
  ASSERT_TRUE(launch);
  // "\s" is a space in the value, which then separates arguments.
  EXPECT_EQ(launch->program, QStringLiteral("/usr/bin/env"));
  EXPECT_EQ(launch->arguments, QStringList{QStringLiteral("A=1")});

  // Exec is valid here, so only the Hidden key can cause the refusal.
  writeDesktop(temp / "hidden.desktop", "Type=Application\nHidden=true\nExec=/bin/true\n");
  EXPECT_FALSE(readDesktopLaunch(QString::fromStdString((temp / "hidden.desktop").string())));
  writeDesktop(temp / "link.desktop", "Type=Link\nURL=https://example.org\n");
  EXPECT_FALSE(readDesktopLaunch(QString::fromStdString((temp / "link.desktop").string())));
  // The file still holds one Exec, in the action group that writeDesktop appends; it must not
  // count for the main entry.
  writeDesktop(temp / "noexec.desktop", "Type=Application\n");
  EXPECT_FALSE(readDesktopLaunch(QString::fromStdString((temp / "noexec.desktop").string())));
  EXPECT_FALSE(readDesktopLaunch(QString::fromStdString((temp / "absent.desktop").string())));
}

TEST(CompanionApp, FoundInTheApplicationsFoldersAndStartedWithoutAShell) {
  TempDir temp;
  const auto home = temp / "home";
  const auto system = temp / "system";
  // The user's folder comes first; the system one would start something else.
  const auto marker = temp / "started file";
  // The marker's name contains a space, so the quotes must keep it one argument. Split at the
  // space, touch would get two paths and the awaited file would never appear.
  writeDesktop(home / "applications" / "com.keddrin.ambrelis.desktop",
               "Type=Application\nExec=/usr/bin/touch \"" + marker.string() + "\" %F\n");
  // This program would start as well, so a launched outcome alone can't tell which entry was used;
  // only the marker file can.
  writeDesktop(system / "applications" / "com.keddrin.ambrelis.desktop", "Type=Application\nExec=/bin/false\n");
  // The environment belongs to the whole process, so both variables are put back before the first
  // assertion, which could leave the test early. One that was unset comes back empty, which the
  // XDG rules treat as unset.
  const auto oldHome = qgetenv("XDG_DATA_HOME");
  const auto oldDirs = qgetenv("XDG_DATA_DIRS");
  qputenv("XDG_DATA_HOME", QByteArray::fromStdString(home.string()));
  qputenv("XDG_DATA_DIRS", QByteArray::fromStdString(system.string()));
  auto outcome = openCompanion();
  qputenv("XDG_DATA_HOME", oldHome);
  qputenv("XDG_DATA_DIRS", oldDirs);
  ASSERT_EQ(outcome.kind, CompanionOutcome::Kind::launched) << outcome.error.toStdString();
  // The companion runs as its own process, so the file may appear after openCompanion has
  // returned; the wait polls for up to ten seconds.
  EXPECT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(marker); }, 10'000));
}

TEST(CompanionApp, MissingOrUnstartableCompanion) {
  TempDir temp;
  // Folders passed in are searched directly: the entry written below lies in the folder itself,
  // not in an applications subfolder.
  auto missing = openCompanion({QString::fromStdString(temp.path().string())});
  EXPECT_EQ(missing.kind, CompanionOutcome::Kind::missing);
  EXPECT_EQ(missing.missingAlert.message, QStringLiteral("请先安装Ambrelis"));
  EXPECT_EQ(missing.missingAlert.informative, QStringLiteral("Ambrelis的下载地址暂未提供。"));
  EXPECT_EQ(missing.missingAlert.buttons, QStringList{QStringLiteral("知道了")});

  // The entry is found but its program doesn't exist, which must be reported as a failed launch
  // with an error text, not as a missing companion.
  writeDesktop(temp / "com.keddrin.ambrelis.desktop", "Type=Application\nExec=/no/such/ambrelis\n");
  auto failed = openCompanion({QString::fromStdString(temp.path().string())});
  EXPECT_EQ(failed.kind, CompanionOutcome::Kind::launchFailed);
  EXPECT_FALSE(failed.error.isEmpty());
}

TEST(CompanionApp, DownloadAddressMustBeHttpsWithAHost) {
  struct Case {
    const char* address;
    bool download;
  };
  const Case cases[] = {
      {"", false},
      {"https://example.org/ambrelis", true},
      {"HTTPS://example.org/", true},  // schemes compare without case once parsed
      {"http://example.org/", false},
      {"file:///opt/ambrelis", false},
      {"https:///no-host", false},
      {"https://exa mple.org/", false},  // does not parse
      {"javascript:alert(1)", false},
      {"example.org", false},
  };
  for (const auto& c : cases) {
    // A refused address gives the same alert as an empty one: a single button to dismiss it and no
    // address to open.
    auto alert = companionMissingAlert(QString::fromUtf8(c.address));
    EXPECT_EQ(alert.message, QStringLiteral("请先安装Ambrelis"));
    if (c.download) {
      EXPECT_EQ(alert.informative, QStringLiteral("安装后即可用Ambrelis筛选已归档的照片。")) << c.address;
      EXPECT_EQ(alert.buttons, (QStringList{QStringLiteral("前往下载"), QStringLiteral("取消")}));
      EXPECT_FALSE(alert.downloadAddress.isEmpty());
    } else {
      EXPECT_EQ(alert.informative, QStringLiteral("Ambrelis的下载地址暂未提供。")) << c.address;
      EXPECT_EQ(alert.buttons, QStringList{QStringLiteral("知道了")});
      EXPECT_TRUE(alert.downloadAddress.isEmpty());
    }
  }
}

}  // namespace
}  // namespace Quillmere
