/*
 * Checks how a control token steers worker threads through checkpoint(), and the texts of
 * StorrowError. checkpoint() returns when the token is running, waits while it is paused and
 * throws a cancelled error once cancel() was called. The threaded tests pause first, start the
 * workers, then resume or cancel and join them, so a token that fails to wake its waiters hangs
 * the test instead of failing an assertion. holding() is compared over the same states without
 * blocking.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "StorrowCore/CopyControl.h"
#include "StorrowCore/StorrowError.h"

using StorrowCore::CopyControl;
using StorrowCore::StorrowError;

namespace {

// Gives false both when checkpoint() returns and when the StorrowError is of another kind. It
// blocks if the token is paused and not cancelled.
bool checkpointThrowsCancelled(CopyControl& control) {
  try {
    control.checkpoint();
    return false;
  } catch (const StorrowError& error) {
    return error.isCancelled();
  }
}

// Waits until `flag` is set or a generous limit passes; the limit only guards against hangs.
bool eventually(const std::atomic<bool>& flag) {
  // Up to 5000 sleeps of at least 1 ms each, so the limit is about five seconds or more.
  for (int i = 0; i < 5000 && !flag.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return flag.load();
}

}  // namespace

TEST(CopyControl, RunningTokenReturnsAtOnce) {
  CopyControl control;
  EXPECT_NO_THROW(control.checkpoint());
  control.resume();  // never paused: no effect
  EXPECT_NO_THROW(control.checkpoint());
  control.pause();
  control.resume();  // paused and resumed before the worker looks: it never waits
  EXPECT_NO_THROW(control.checkpoint());
}

TEST(CopyControl, CancelIsFinalWhateverFollows) {
  CopyControl control;
  control.pause();
  control.cancel();  // paused and cancelled: throws without waiting
  EXPECT_TRUE(checkpointThrowsCancelled(control));
  control.resume();
  EXPECT_TRUE(checkpointThrowsCancelled(control));
  control.cancel();
  control.pause();
  EXPECT_TRUE(checkpointThrowsCancelled(control));
}

TEST(CopyControl, CancelWakesAPausedWorker) {
  CopyControl control;
  control.pause();
  std::atomic<bool> entered{false}, threw{false};
  std::thread worker([&] {
    entered = true;
    threw = checkpointThrowsCancelled(control);
  });
  ASSERT_TRUE(eventually(entered));
  // entered is set before checkpoint() is called, so this pause gives the worker time to start
  // waiting. On a slow machine the check below still passes, since nothing has been cancelled yet.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(threw.load());
  control.cancel();
  worker.join();
  EXPECT_TRUE(threw.load());
}

TEST(CopyControl, OneResumeWakesEveryPausedWorker) {
  CopyControl control;
  control.pause();
  std::atomic<int> passed{0};
  std::thread a([&] {
    control.checkpoint();
    ++passed;
  });
  std::thread b([&] {
    control.checkpoint();
    ++passed;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(passed.load(), 0);
  // One call for two waiters: waking a single thread would leave the other join() blocked.
  control.resume();
  a.join();
  b.join();
  EXPECT_EQ(passed.load(), 2);
}

TEST(StorrowError, DescriptionsJoinTheirPiecesWithNothingBetween) {
  EXPECT_EQ(StorrowError::targetChanged("/V/a.mov", "内容哈希与来源不一致").errorDescription(),
            "目标文件复核未通过（内容哈希与来源不一致）：/V/a.mov。已完成文件保留，请检查目标盘后重试。");
  EXPECT_EQ(StorrowError::unsafePath("/tmp").errorDescription(), "不安全的路径（重叠、符号链接或非普通文件）：/tmp");
  EXPECT_EQ(StorrowError::changed("/V").errorDescription(), "设备或源文件在任务中发生变化：/V");
  EXPECT_EQ(StorrowError::insufficientSpace("/D").errorDescription(), "目标剩余空间不足：/D");
  EXPECT_EQ(StorrowError::io("无法读取源目录").errorDescription(), "无法读取源目录");
  EXPECT_EQ(StorrowError::invalidConfiguration("请至少选择一个目标目录").errorDescription(), "请至少选择一个目标目录");
  EXPECT_EQ(StorrowError::cancelled().errorDescription(),
            "任务已取消；已完成文件保留，重新导入会复核，未完成临时文件已清理。");
  // Both temporaries live until the end of the full expression, so the two C strings stay valid
  // during the comparison.
  EXPECT_STREQ(StorrowError::cancelled().what(), StorrowError::cancelled().errorDescription().c_str());
}

// holding() tells without waiting whether checkpoint() would wait or throw now.
TEST(CopyControl, HoldingTellsWhatACheckpointWouldDo) {
  struct Case {
    std::string name;
    std::function<void(CopyControl&)> act;
    bool holding;
  };
  const std::vector<Case> cases{
      {"running", [](CopyControl&) {}, false},
      {"paused", [](CopyControl& c) { c.pause(); }, true},
      {"resumed",
       [](CopyControl& c) {
         c.pause();
         c.resume();
       },
       false},
      {"cancelled", [](CopyControl& c) { c.cancel(); }, true},
      {"cancelled and resumed",
       [](CopyControl& c) {
         c.cancel();
         c.resume();
       },
       true},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // A new token per case, because a cancel cannot be undone.
    CopyControl control;
    test.act(control);
    EXPECT_EQ(control.holding(), test.holding);
  }
}
