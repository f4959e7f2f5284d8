// The state folder lives in the user's data folder.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QtGlobal>

#include "Platform/StateDirectory.h"
#include "TempDir.h"

namespace {

// Points the data folder into a temporary directory just for the one call under test.
TEST(StateDirectory, IsPellamoreInTheUsersDataFolder) {
  TestSupport::TempDir dir;
  QByteArray saved = qgetenv("XDG_DATA_HOME");
  bool had = qEnvironmentVariableIsSet("XDG_DATA_HOME");
  qputenv("XDG_DATA_HOME", QByteArray::fromStdString((dir / "data").string()));
  auto folder = Quillmere::defaultStateDirectory();
  // Restored before the assertions, since a failing ASSERT_TRUE returns at once; `had` tells unset
  // from empty.
  if (had)
    qputenv("XDG_DATA_HOME", saved);
  else
    qunsetenv("XDG_DATA_HOME");
  ASSERT_TRUE(folder);
  EXPECT_EQ(*folder, dir / "data" / "Pellamore");
}

}  // namespace
