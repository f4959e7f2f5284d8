// The sidebar's source cards and the ticked-source set of the batch bar.
#include <gtest/gtest.h>

#include "Views/Workbench/SourceCard.h"
#include "Views/Workbench/SourceSelectionState.h"

namespace Quillmere {
namespace {

// Checks what a source card in the sidebar shows and how the set of ticked sources behaves.
// sourceCard takes the source, its subtitle, the current path and two maps keyed by source path,
// one with copy matches and one with recognised devices; a missing key means no badge or no device
// line. SourceSelectionState holds the ticked paths until takeBatch hands them over in a fixed
// order and empties the set. The case structs are rows of the tables in the tests that follow
// them.
struct IconCase {
  bool removable;
  bool isCard;
  const char* icon;
};

TEST(SourceCard, IconFollowsTheKindOfSource) {
  // isCard is looked at first and gives the card icon whatever removable says. Only then does
  // removable choose between a drive and a folder.
  const IconCase cases[] = {
      {true, true, "sdcard"},
      {false, false, "folder"},
      {true, false, "externaldrive"},
      // An added folder that sits on a card is still listed as a card when the list says so.
      {false, true, "sdcard"},
  };
  for (const auto& c : cases) {
    SourceItem item{"/media/u/CARD", c.removable, 64'000'000'000, 0, c.isCard};
    EXPECT_EQ(sourceCard(item, "sub", {}, {}, {}).icon, QString::fromUtf8(c.icon)) << c.removable << c.isCard;
  }
}

struct BadgeCase {
  bool wholeCard;
  bool sampled;
  const char* secondLine;
  const char* tooltip;
};

TEST(SourceCard, CopiedBadgeLinesAndTooltipByMatch) {
  // The flags add their parts to the second line separately: wholeCard false gives the scope text,
  // sampled true gives the quick check text, and " · " joins them when both apply. The tooltip
  // depends on sampled alone.
  const BadgeCase cases[] = {
      {true, true, "快速核对一致", "文件清单、修改时间及内容抽样与上次完整核对一致。"},
      {true, false, "", "本次读取的文件路径、大小及内容与近 30 天的成功记录一致。"},
      {false, true, "按上次拷贝范围 · 快速核对一致", "文件清单、修改时间及内容抽样与上次完整核对一致。"},
      {false, false, "按上次拷贝范围", "本次读取的文件路径、大小及内容与近 30 天的成功记录一致。"},
  };
  SourceItem card{"/media/u/CARD", true, 1, 0, true};
  for (const auto& c : cases) {
    std::map<std::string, CardCopyMatch> matches{{"/media/u/CARD", {c.wholeCard, c.sampled}}};
    auto view = sourceCard(card, "sub", {}, matches, {});
    EXPECT_TRUE(view.copied);
    EXPECT_EQ(view.copiedSecondLine, QString::fromUtf8(c.secondLine)) << c.wholeCard << c.sampled;
    EXPECT_EQ(view.copiedTooltip, QString::fromUtf8(c.tooltip)) << c.wholeCard << c.sampled;
  }
  // A match of another card gives this one no badge.
  std::map<std::string, CardCopyMatch> other{{"/media/u/CARD2", {true, false}}};
  // "/media/u/CARD" is a prefix of "/media/u/CARD2", so the lookup has to compare whole paths.
  auto view = sourceCard(card, "sub", {}, other, {});
  EXPECT_FALSE(view.copied);
  EXPECT_TRUE(view.copiedSecondLine.isEmpty());
}

// No entry means no line at all, while an entry without devices still gives a line that says the
// device was not recognised.
TEST(SourceCard, DeviceLineOnlyWithAnEntryAndUnrecognisedWhenEmpty) {
  SourceItem folder{"/data/shoot", false, 0, 0, false};
  auto without = sourceCard(folder, "文件夹 / 存储卷", {}, {}, {});
  EXPECT_FALSE(without.hasDeviceLine);

  std::map<std::string, DeviceRecognition> empty{{"/data/shoot", DeviceRecognition{}}};
  auto unrecognised = sourceCard(folder, "文件夹 / 存储卷", {}, {}, empty);
  EXPECT_TRUE(unrecognised.hasDeviceLine);
  EXPECT_EQ(unrecognised.deviceTitle, QStringLiteral("设备未识别"));

  DeviceRecognition one;
  one.devices.push_back(DeviceIdentity{"索尼 · ILCE-7M4", "Exif 机型", false, std::string("ILCE-7M4")});
  std::map<std::string, DeviceRecognition> known{{"/data/shoot", one}};
  auto recognised = sourceCard(folder, "文件夹 / 存储卷", {}, {}, known);
  // The expected texts come from the recognition itself, so this checks that the card passes title
  // and detail on, whatever their wording.
  EXPECT_EQ(recognised.deviceTitle, QString::fromStdString(one.title()));
  EXPECT_EQ(recognised.deviceTooltip, QString::fromStdString(one.detail()));
}

TEST(SourceCard, CurrentMarkerByExactPathAndNameSubtitleTooltip) {
  SourceItem item{"/data/卡 A", false, 0, 0, false};
  auto current = sourceCard(item, "文件夹 / 存储卷", QStringLiteral("/data/卡 A"), {}, {});
  EXPECT_TRUE(current.current);
  EXPECT_EQ(current.name, QStringLiteral("卡 A"));
  EXPECT_EQ(current.subtitle, QStringLiteral("文件夹 / 存储卷"));
  EXPECT_EQ(current.tooltip, QStringLiteral("/data/卡 A"));
  // A trailing slash, a shorter path that is a prefix, and an empty current path must all leave
  // the card unmarked.
  EXPECT_FALSE(sourceCard(item, "x", QStringLiteral("/data/卡 A/"), {}, {}).current);
  EXPECT_FALSE(sourceCard(item, "x", QStringLiteral("/data/卡"), {}, {}).current);
  EXPECT_FALSE(sourceCard(item, "x", {}, {}, {}).current);
}

TEST(SourceSelection, BatchTitleCountsAndEnablesOnlyWithTicks) {
  // Starts empty: the title shows a zero, and the batch button is off.
  SourceSelectionState state;
  EXPECT_EQ(state.batchTitle(), QStringLiteral("批量排队 · 0"));
  EXPECT_FALSE(state.batchEnabled());
  state.toggle(QStringLiteral("/b"));
  state.toggle(QStringLiteral("/a"));
  EXPECT_EQ(state.batchTitle(), QStringLiteral("批量排队 · 2"));
  EXPECT_TRUE(state.batchEnabled());
  state.toggle(QStringLiteral("/b"));  // a second tick removes it
  EXPECT_EQ(state.pathList(), QStringList{QStringLiteral("/a")});
}

TEST(SourceSelection, SelectAllReplacesAndTicksOfVanishedSourcesStay) {
  SourceSelectionState state;
  // Ticked first so that selectAll has something to replace; an added set would count 6 instead of
  // 5.
  state.toggle(QStringLiteral("/media/u/GONE"));
  state.selectAll(
      {QStringLiteral("/1"), QStringLiteral("/2"), QStringLiteral("/3"), QStringLiteral("/4"), QStringLiteral("/5")});
  EXPECT_EQ(state.count(), 5);  // replaced, not added to
  EXPECT_FALSE(state.isTicked(QStringLiteral("/media/u/GONE")));

  // A ticked card that leaves the list stays ticked and counted: the set is never pruned.
  state.toggle(QStringLiteral("/media/u/CARD"));
  EXPECT_EQ(state.count(), 6);
  EXPECT_TRUE(state.isTicked(QStringLiteral("/media/u/CARD")));
  state.clear();
  EXPECT_EQ(state.count(), 0);
}

TEST(SourceSelection, BatchTakesThePathsInByteOrderAndClears) {
  SourceSelectionState state;
  // U+FF10 sorts before U+1F600 in UTF-8 bytes (EF.. < F0..) but after it in UTF-16 units.
  const QString emoji = QString::fromUtf8("/\xF0\x9F\x98\x80");
  const QString fullWidth = QString::fromUtf8("/\xEF\xBC\x90");
  // The ticks are made in an order that matches neither the expected one nor its reverse, so the
  // result cannot come from the order of ticking.
  for (const auto& path : {emoji, fullWidth, QStringLiteral("/b"), QStringLiteral("/B"), QStringLiteral("/a")})
    state.toggle(path);
  int changes = 0;
  // Connected after the five ticks, so only signals sent by takeBatch are counted.
  QObject::connect(&state, &SourceSelectionState::pathsChanged, [&] { ++changes; });
  auto batch = state.takeBatch();
  // Byte order also puts "/B" (42 hex) before "/a" (61 hex): there is no case folding.
  const std::vector<std::string> expected{"/B", "/a", "/b", "/\xEF\xBC\x90", "/\xF0\x9F\x98\x80"};
  EXPECT_EQ(batch, expected);
  EXPECT_EQ(state.count(), 0);
  // Emptying five paths sends a single signal, not one for each path.
  EXPECT_EQ(changes, 1);
}

}  // namespace
}  // namespace Quillmere
