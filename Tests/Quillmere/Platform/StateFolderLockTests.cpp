// One process owns the state folder; a second start is refused with a clear message until the
// first process is gone.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Platform/StateFolderLock.h"
#include "TempDir.h"

using Quillmere::StateFolderLock;

namespace {

// A separate process that takes the lock, says so through a pipe and waits to be killed.
pid_t holdLockInChild(const std::filesystem::path& folder) {
  int ready[2];
  if (::pipe(ready) != 0) return -1;
  pid_t child = ::fork();
  if (child == 0) {
    ::close(ready[0]);
    auto lock = StateFolderLock::acquire(folder);
    char byte = std::holds_alternative<std::unique_ptr<StateFolderLock>>(lock) ? 'y' : 'n';
    if (::write(ready[1], &byte, 1) != 1) ::_exit(2);
    ::pause();
    ::_exit(0);
  }
  ::close(ready[1]);
  char byte = 0;
  bool locked = ::read(ready[0], &byte, 1) == 1 && byte == 'y';
  ::close(ready[0]);
  if (!locked) {
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    return -1;
  }
  return child;
}

TEST(StateFolderLock, ASecondProcessIsRefusedUntilTheFirstIsGone) {
  TestSupport::TempDir dir;
  auto folder = dir / "Pellamore";
  pid_t first = holdLockInChild(folder);
  ASSERT_GT(first, 0);

  auto refused = StateFolderLock::acquire(folder);
  ASSERT_TRUE(std::holds_alternative<std::string>(refused));
  EXPECT_EQ(std::get<std::string>(refused), "Fennoway 已在运行，同一设置目录只能由一个窗口使用：" + folder.string());

  ::kill(first, SIGKILL);
  ::waitpid(first, nullptr, 0);
  // The dead process's lock file is left behind and counts as stale.
  auto taken = StateFolderLock::acquire(folder);
  EXPECT_TRUE(std::holds_alternative<std::unique_ptr<StateFolderLock>>(taken));
}

TEST(StateFolderLock, TheLockIsReleasedWithItsObject) {
  TestSupport::TempDir dir;
  {
    auto lock = StateFolderLock::acquire(dir.path());
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<StateFolderLock>>(lock));
    EXPECT_TRUE(std::filesystem::exists(dir / StateFolderLock::fileName));
  }
  EXPECT_FALSE(std::filesystem::exists(dir / StateFolderLock::fileName));
  EXPECT_TRUE(std::holds_alternative<std::unique_ptr<StateFolderLock>>(StateFolderLock::acquire(dir.path())));
}

TEST(StateFolderLock, AFolderThatCannotExistGivesTheLockFailure) {
  TestSupport::TempDir dir;
  TestSupport::writeFile(dir / "file", "x");
  auto refused = StateFolderLock::acquire(dir / "file" / "Pellamore");
  ASSERT_TRUE(std::holds_alternative<std::string>(refused));
  EXPECT_EQ(std::get<std::string>(refused).rfind("无法锁定设置目录：" + (dir / "file" / "Pellamore").string(), 0), 0u);
}

}  // namespace
