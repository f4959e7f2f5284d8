// The ingest page's header, metric tiles, category chips, empty states and banner icon.
#include <gtest/gtest.h>

#include "Model/CategoryCounts.h"
#include "Views/Workbench/CategoryChips.h"
#include "Views/Workbench/IngestEmptyState.h"
#include "Views/Workbench/IngestHeader.h"
#include "Views/Workbench/IngestMetrics.h"

namespace Quillmere {
namespace {

// Checks the functions that compute what the ingest page shows: its header, metric tiles, category
// chips, empty state and banner icon. Each test passes plain values and compares the returned
// struct, so scanning, completed and busy can be combined freely. Small helpers build the inputs:
// recognitionOf makes a recognition with one device, and fileOf makes a preview file whose
// category is given, not derived from its name. Chips are flattened to "name:count" strings so
// that order and numbers are compared together.
DeviceRecognition recognitionOf(const char* title) {
  DeviceRecognition recognition;
  recognition.devices.push_back(DeviceIdentity{title, "Exif 机型", false, std::nullopt});
  return recognition;
}

TEST(IngestHeader, NoSourceShowsTheSlogansAndNothingElse) {
  for (bool scanning : {false, true}) {
    // Without a source the recognitions pointer may be null. The loop shows that a running scan
    // changes nothing in this state.
    auto view = ingestHeader({std::nullopt, {}, nullptr, scanning, false});
    EXPECT_EQ(view.title, QStringLiteral("让每一张卡，安心Wendhold。"));
    EXPECT_EQ(view.subtitle, QStringLiteral("从拍摄现场，到安全归档"));
    EXPECT_FALSE(view.showDeviceLine);
    EXPECT_FALSE(view.showRescan);
  }
}

// One row of the device line table. A null tooltip stands for the detail text of the older
// recognition, which the test works out at run time.
struct DeviceCase {
  const char* recognizing;  // recognizingSource
  bool entry;               // an older recognition exists
  const char* text;
  const char* tooltip;
};

TEST(IngestHeader, DeviceLineTextAndTooltip) {
  const std::string path = "/media/u/CARD";
  const auto older = recognitionOf("大疆 · Mavic 3");
  // The progress text appears only when the source being recognised is the selected one. While
  // another card is being read, the stored result stays visible. The tooltip follows the stored
  // entry alone, so it keeps the older detail even during a new recognition.
  const DeviceCase cases[] = {
      {"/media/u/CARD", true, "正在识别拍摄设备…", nullptr},  // tooltip: the older detail
      {"/media/u/CARD", false, "正在识别拍摄设备…", "根据完整素材目录和抽样元数据识别，不受拷贝筛选影响。"},
      {"/media/u/OTHER", true, "大疆 · Mavic 3", nullptr},
      {"", true, "大疆 · Mavic 3", nullptr},
      {"", false, "选择来源后识别设备", "根据完整素材目录和抽样元数据识别，不受拷贝筛选影响。"},
  };
  for (const auto& c : cases) {
    std::map<std::string, DeviceRecognition> recognitions;
    // Without the entry the map is passed empty, which must read as "not recognised yet".
    if (c.entry) recognitions[path] = older;
    auto view = ingestHeader({path, QString::fromUtf8(c.recognizing), &recognitions, false, false});
    EXPECT_TRUE(view.showDeviceLine);
    EXPECT_EQ(view.deviceText, QString::fromUtf8(c.text)) << c.recognizing << c.entry;
    const auto tooltip = c.tooltip ? QString::fromUtf8(c.tooltip) : QString::fromStdString(older.detail());
    EXPECT_EQ(view.deviceTooltip, tooltip) << c.recognizing << c.entry;
  }
}

// Scanning decides which control is shown, the spinner or the rescan button, and never both. Busy
// matters only once the button is there, and then disables it without hiding it.
TEST(IngestHeader, SpinnerWhileScanningElseRescanDisabledWhileBusy) {
  struct Case {
    bool scanning, busy, spinner, rescan, enabled;
  };
  const Case cases[] = {
      {true, false, true, false, false},
      {true, true, true, false, false},
      {false, false, false, true, true},
      {false, true, false, true, false},
  };
  for (const auto& c : cases) {
    // The title is the last path component and the subtitle the full path. A selected source with
    // a null recognitions pointer must work too.
    auto view = ingestHeader({std::string("/data/卡 A"), {}, nullptr, c.scanning, c.busy});
    EXPECT_EQ(view.title, QStringLiteral("卡 A"));
    EXPECT_EQ(view.subtitle, QStringLiteral("/data/卡 A"));
    EXPECT_EQ(view.showSpinner, c.spinner);
    EXPECT_EQ(view.showRescan, c.rescan);
    EXPECT_EQ(view.rescanEnabled, c.enabled) << c.scanning << c.busy;
  }
}

// Size and count are shown only after a completed scan: the first row has 5'000 bytes and 3 files
// and still gives dashes. A completed scan that found nothing gives real zeros, "0 B" and "0".
TEST(IngestMetrics, TilesByScanStateModeAndScope) {
  struct Case {
    bool completed;
    std::int64_t bytes;
    std::size_t count;
    WorkflowMode mode;
    StorrowCore::VerificationMode verification;
    bool mediaOnly;
    const char* total;
    const char* files;
    const char* countCaption;
    const char* verify;
    const char* verifyCaption;
  };
  using V = StorrowCore::VerificationMode;
  const Case cases[] = {
      {false, 5'000, 3, WorkflowMode::safe, V::sha256, false, "—", "—", "完整目录模式", "SHA256", "逐文件写后复核"},
      {true, 0, 0, WorkflowMode::safe, V::xxh64, true, "0 B", "0", "仅媒体文件", "XXH64", "逐文件写后复核"},
      {true, 1'500'000, 12, WorkflowMode::dual, V::blake3, false, "1.5 MB", "12", "完整目录模式", "BLAKE3",
       "逐文件写后复核"},
      {true, 64'000'000'000, 40000, WorkflowMode::safe, V::md5, false, "64 GB", "40000", "完整目录模式", "MD5",
       "逐文件写后复核"},
      // Quick mode shows "快速" whatever algorithm is stored.
      {true, 3'000, 1, WorkflowMode::quick, V::blake3, true, "3 KB", "1", "仅媒体文件", "快速", "仅大小检查"},
  };
  for (const auto& c : cases) {
    SavedSettings settings;
    settings.mode = c.mode;
    settings.verification = c.verification;
    settings.mediaOnly = c.mediaOnly;
    auto tiles = ingestMetrics(c.completed, c.bytes, c.count, settings);
    EXPECT_EQ(tiles[0].title, QStringLiteral("素材总量"));
    // Units are decimal, so 1'500'000 bytes read "1.5 MB".
    EXPECT_EQ(tiles[0].value, QString::fromUtf8(c.total));
    EXPECT_EQ(tiles[0].caption, QStringLiteral("待归档文件大小"));
    EXPECT_EQ(tiles[1].title, QStringLiteral("文件数量"));
    // The count is written without digit grouping, as 40000 shows.
    EXPECT_EQ(tiles[1].value, QString::fromUtf8(c.files));
    EXPECT_EQ(tiles[1].caption, QString::fromUtf8(c.countCaption));
    EXPECT_EQ(tiles[2].title, QStringLiteral("校验方式"));
    // The tile uses its own short names, "SHA256" and "XXH64", not the menu labels "SHA-256（推荐）"
    // and "XXHash64".
    EXPECT_EQ(tiles[2].value, QString::fromUtf8(c.verify));
    EXPECT_EQ(tiles[2].caption, QString::fromUtf8(c.verifyCaption));
  }
}

PreviewFile fileOf(const char* relative, const char* category) {
  return {std::filesystem::path("/src") / relative, relative, category, 1, {}};
}

QStringList shown(const std::vector<CategoryChip>& chips) {
  QStringList names;
  // A chip without a number comes out as its name and a bare colon, so a missing count cannot pass
  // for a zero.
  for (const auto& chip : chips) names.append(chip.name + QLatin1Char(':') + chip.countText);
  return names;
}

TEST(CategoryChips, FixedOrderOnlyCategoriesWithFilesNoPanoramaChip) {
  // Eight files, two of them RAW, listed in an order unlike that of the chips. The panorama file
  // counts toward "全部:8" but has no chip, so the other chips add up to 7.
  const std::vector<PreviewFile> files{
      fileOf("a.mp4", "视频"),     fileOf("b.arw", "RAW"),      fileOf("PANORAMA/1.jpg", "全景序列"),
      fileOf("c.jpg", "JPG"),      fileOf("d.arw", "RAW"),      fileOf("e.wav", "声音"),
      fileOf("f.xml", "伴随文件"), fileOf("g.lrf", "视频代理"),
  };
  auto chips = categoryChips(categoryCounts(files), static_cast<int>(files.size()), QStringLiteral("RAW"));
  EXPECT_EQ(shown(chips), (QStringList{"全部:8", "RAW:2", "JPG:1", "视频:1", "声音:1", "视频代理:1", "伴随文件:1"}));
  // Exactly the chip of the active filter is selected, and "全部" is not selected alongside it.
  for (const auto& chip : chips) EXPECT_EQ(chip.selected, chip.name == QStringLiteral("RAW"));
  // chipNames gives the complete fixed order, including categories that have no files here, such
  // as "其他图片".
  EXPECT_EQ(chipNames(), (QStringList{"全部", "延时摄影图片序列", "RAW", "JPG", "其他图片", "视频", "声音", "视频代理",
                                      "伴随文件", "其他文件"}));
}

TEST(CategoryChips, WithoutFilesOnlyAllWithoutANumber) {
  auto chips = categoryChips({}, 0, QStringLiteral("RAW"));
  // The index below needs one chip, so a wrong size ends the test before it.
  ASSERT_EQ(chips.size(), 1u);
  EXPECT_EQ(chips[0].name, QStringLiteral("全部"));
  EXPECT_TRUE(chips[0].countText.isEmpty());
  EXPECT_FALSE(chips[0].selected);  // the active filter's chip is gone with its files
  // "全部" is selected only when it is the filter itself; it does not step in for a filter whose
  // chip has gone.
  EXPECT_TRUE(categoryChips({}, 0, QStringLiteral("全部"))[0].selected);
}

// Scanning wins over the other two flags, as its second row shows with all three set. Otherwise
// completed chooses between "nothing in scope" and the first-use text, and busy only disables the
// button.
TEST(IngestEmptyState, ThreeStatesAndTheirButton) {
  struct Case {
    bool scanning, completed, busy;
    const char* symbol;
    const char* title;
    const char* subtitle;
    bool button, enabled;
  };
  const Case cases[] = {
      {true, false, false, "doc.text.magnifyingglass", "正在清点素材", "扫描完成后显示真实文件数量与大小", false,
       false},
      {true, true, true, "doc.text.magnifyingglass", "正在清点素材", "扫描完成后显示真实文件数量与大小", false, false},
      {false, true, false, "sdcard", "没有符合范围的素材", "调整拷贝范围，或选择其他数据源", true, true},
      {false, true, true, "sdcard", "没有符合范围的素材", "调整拷贝范围，或选择其他数据源", true, false},
      {false, false, false, "sdcard", "连接存储卡，开始Wendhold",
       "从左侧选择数据源，查看素材并设置拷贝目标。\n照片、RAW、视频与声音，统一归档。", true, true},
  };
  for (const auto& c : cases) {
    auto view = ingestEmptyState(c.scanning, c.completed, c.busy);
    EXPECT_EQ(view.symbol, QString::fromUtf8(c.symbol));
    EXPECT_EQ(view.title, QString::fromUtf8(c.title));
    EXPECT_EQ(view.subtitle, QString::fromUtf8(c.subtitle));
    EXPECT_EQ(view.showButton, c.button);
    EXPECT_EQ(view.buttonEnabled, c.enabled) << c.scanning << c.completed << c.busy;
    // The title of a hidden button is left open, so it is compared only when the button shows.
    if (c.button) {
      EXPECT_EQ(view.buttonTitle, QStringLiteral("选择素材文件夹…"));
    }
  }
}

TEST(MessageBanner, IconAfterSuccessOrNot) {
  // The extra parentheses keep the preprocessor from splitting the macro arguments at the comma
  // inside the braces.
  EXPECT_EQ(bannerIcon(true), (BannerIcon{QStringLiteral("checkmark.circle"), true}));
  EXPECT_EQ(bannerIcon(false), (BannerIcon{QStringLiteral("info.circle"), false}));
}

}  // namespace
}  // namespace Quillmere
