// The transfer block's live readout over a real job in the real window offscreen: the source
// (on the FUSE test file system) stalls at chosen byte counts and the runner's progress clock
// moves only when the test moves it, so that the speed ("实时速度  …"), the remaining time
// ("预计剩余 …") and the counts are read at fixed points of a job that is really mid-copy,
// without sleeps and without relying on how fast this machine is.
#include <QQuickItem>
#include <QRegularExpression>
#include <QTest>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "CameraShoots.h"
#include "EventualChecks.h"
#include "FuseMount.h"
#include "HandClock.h"
#include "TempDir.h"
#include "WindowHarness.h"
#include "WindowItems.h"
#include "WindowScreenshot.h"

using namespace Quillmere;
using namespace std::chrono_literals;
using Page = StorrowModel::WorkspacePage;
namespace fs = std::filesystem;

namespace {

using TestSupport::FuseMount;
constexpr std::size_t MiB = 1024 * 1024;

QString textOf(QQuickItem* item) { return item ? item->property("text").toString() : QStringLiteral("<none>"); }

using ViewsTesting::saveScreenshot;

struct Readout {
  QString speed, remaining, counts;
  bool operator==(const Readout&) const = default;
};

TEST(TransferReadoutWindow, SpeedAndRemainingTimeShowValuesAndChangeAsTheJobGoesOn) {
  if (!FuseMount::available()) GTEST_SKIP() << "FUSE not available: " << FuseMount::unavailableReason();
  TestSupport::TempDir backing;
  ViewsTesting::writeShoot(backing / "A001", 4, 16 * MiB);
  FuseMount card(backing.path());
  ViewsTesting::HandClock clock;
  ViewsTesting::WindowHarness harness(nullptr, {.ejector = nullptr, .steadyNow = clock.function()});
  ASSERT_TRUE(harness.load());
  harness.model->setPage(Page::Ingest);
  auto item = [&](const char* name) { return ViewsTesting::byName(harness.window, QString::fromLatin1(name)); };
  ASSERT_EVENTUALLY(item("startButton") != nullptr);
  const fs::path out = harness.useOneDestination();
  harness.model->addSource(QString::fromStdString((card / "A001").string()));
  ASSERT_EVENTUALLY_WITHIN(harness.model->scanCompleted(), 30'000);

  auto read = [&] {
    return Readout{textOf(item("transferSpeed")), textOf(item("remainingText")), textOf(item("countsText"))};
  };
  const QRegularExpression speedValue(QStringLiteral("^实时速度  [0-9]+\\.[0-9] MB/s$"));
  const QRegularExpression remainingValue(QStringLiteral("^预计剩余 约 [0-9]+ 分 [0-9]+ 秒"));
  const QRegularExpression countsValue(QStringLiteral("^拷贝 [0-9] / 4 · 总体 [0-9]+%$"));

  // Held at 20 MiB, in the second file, with no time gone by yet: no speed can be named.
  card.setFaults({.holdReadsAfter = 20 * MiB});
  ASSERT_TRUE(ViewsTesting::press(item("startButton")));
  ASSERT_TRUE(harness.model->busy());
  ASSERT_EVENTUALLY_WITHIN(card.heldReads() > 0, 30'000);
  EXPECT_EVENTUALLY_EQ(textOf(item("stageCaption")), QStringLiteral("拷贝进度"));
  EXPECT_EVENTUALLY(countsValue.match(textOf(item("countsText"))).hasMatch());
  const Readout first = read();
  EXPECT_TRUE(first.speed.startsWith(QStringLiteral("实时速度  "))) << first.speed.toStdString();
  EXPECT_TRUE(first.remaining.startsWith(QStringLiteral("预计剩余 "))) << first.remaining.toStdString();

  // Two seconds later by the job's clock, 16 MiB more, then later still another 16 MiB: each
  // time the readout names a speed and a time left, and each time they differ from before.
  std::vector<Readout> seen{first};
  int step = 0;
  for (auto later : {2000ms, 4000ms}) {
    SCOPED_TRACE(later.count());
    const auto holds = card.readHoldsSoFar();
    clock.advance(later);
    card.setFaults({.holdReadsAfter = 16 * MiB});
    ASSERT_EVENTUALLY_WITHIN(card.readHoldsSoFar() > holds, 30'000);
    ASSERT_EVENTUALLY(speedValue.match(textOf(item("transferSpeed"))).hasMatch() && read().speed != seen.back().speed);
    ViewsTesting::settle(harness.window);
    const Readout now = read();
    EXPECT_TRUE(remainingValue.match(now.remaining).hasMatch()) << now.remaining.toStdString();
    EXPECT_TRUE(countsValue.match(now.counts).hasMatch()) << now.counts.toStdString();
    EXPECT_NE(now.speed, seen.back().speed);
    EXPECT_NE(now.remaining, seen.back().remaining);
    EXPECT_NE(now.counts, seen.back().counts);
    seen.push_back(now);
    saveScreenshot(harness.window, QStringLiteral("transfer-readout-%1").arg(++step));
  }

  card.setFaults({});
  ASSERT_EVENTUALLY_WITHIN(!harness.model->busy(), 180'000);
  EXPECT_TRUE(harness.model->success()) << harness.model->message().toStdString();
  EXPECT_EQ(ViewsTesting::copiedNames(out).size(), 4u);
}

}  // namespace
