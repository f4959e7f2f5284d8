// The media summary of the selected preview row: its forms, and that only the inspection of
// the still-selected file publishes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "GeneratedLocale.h"
#include "Model/ByteCountText.h"
#include "Model/MediaSummary.h"
#include "ModelHarness.h"

using namespace Quillmere;
using ModelTesting::ModelHarness;
using TestSupport::writeFile;

namespace {

// Builds preview rows by hand to pin the text that mediaSummary and imageSummary make of a row and
// its probed facts, then checks the same text as it arrives through a StorrowModel. Facts that are
// absent or not finite leave their part out, and the remaining parts are joined by " · ". The
// fixture puts two files on a fake card and tells the fake probe what to answer by file name.
// Inspection works in the background, so its tests read metadata() once before and once after
// drain.
PreviewFile row(const char* category, std::int64_t size) {
  return PreviewFile{"/media/CARD/x", "x", category, size, StorrowCore::Date{}};
}

TEST(MediaSummary, VideoAndAudioShowDurationSizeAndRate) {
  // The height is negative on purpose: the summary shows its size without the sign, so -2160 reads
  // 2160. Duration keeps one decimal (12.34 gives 12.3) and the rate two (29.97002997 gives
  // 29.97).
  MediaFacts video{12.34, MediaFacts::VideoTrack{3840, -2160, 29.97002997}};
  EXPECT_EQ(mediaSummary(row("视频", 1'500'000), video), "视频 · 1.5 MB · 12.3 秒 · 3840 × 2160 · 29.97 fps");
  EXPECT_EQ(mediaSummary(row("声音", 2000), MediaFacts{61.0, std::nullopt}), "声音 · 2 KB · 61.0 秒");
  EXPECT_EQ(mediaSummary(row("视频代理", 10), MediaFacts{std::nullopt, MediaFacts::VideoTrack{1280, 720, 25}}),
            "视频代理 · 10 字节 · 1280 × 720 · 25.00 fps");
  // Neither infinity nor NaN is a duration that can be printed, so the part is dropped and
  // category and size remain.
  for (double odd : {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()})
    EXPECT_EQ(mediaSummary(row("视频", 0), MediaFacts{odd, std::nullopt}), "视频 · 0 B");
}

// The application runs in the user's locale; a German one writes "12,3" with printf.
TEST(MediaSummary, NumbersAreWrittenWithAPointUnderAGermanLocale) {
  USE_GENERATED_LOCALE(german, "de_DE", "UTF-8");
  // The probe must show the comma first; under a locale with a decimal point the expectations
  // below would pass without proving anything.
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.1f", 40.0);
  ASSERT_STREQ(probe, "40,0");  // the locale is in effect
  MediaFacts video{12.34, MediaFacts::VideoTrack{3840, -2160, 29.97002997}};
  EXPECT_EQ(mediaSummary(row("视频", 1'500'000), video), "视频 · 1.5 MB · 12.3 秒 · 3840 × 2160 · 29.97 fps");
  EXPECT_EQ(imageSummary(row("RAW", 31'914'000'000), ImageFacts{6000, 4000, "ILCE-7M4"}),
            "RAW · 31.91 GB · 6000 × 4000 · ILCE-7M4");
  EXPECT_EQ(byteCountText(1'500'000'000), "1.5 GB");
  EXPECT_EQ(byteCountText(64'000'000'000), "64 GB");
}

TEST(MediaSummary, PhotosShowPixelSizeAndCameraModel) {
  EXPECT_EQ(imageSummary(row("RAW", 24'000'000), ImageFacts{6000, 4000, "ILCE-7M4"}),
            "RAW · 24 MB · 6000 × 4000 · ILCE-7M4");
  // The camera model stands without a pixel size, and no empty part or doubled separator is left
  // where the size would be.
  EXPECT_EQ(imageSummary(row("JPG", 1000), ImageFacts{std::nullopt, std::nullopt, "FC3582"}), "JPG · 1 KB · FC3582");
  EXPECT_EQ(imageSummary(row("JPG", 0), ImageFacts{}), "JPG · 0 B");
  EXPECT_TRUE(readsAsMediaAsset(row("视频代理", 1)));
  EXPECT_FALSE(readsAsMediaAsset(row("全景序列", 1)));
  EXPECT_FALSE(readsAsMediaAsset(row("其他文件", 1)));
}

struct InspectFixture : ::testing::Test {
  ModelHarness h;
  std::unique_ptr<StorrowModel> model;

  void SetUp() override {
    writeFile(h.temp / "card" / "A.MP4", std::string(2000, 'v'));
    writeFile(h.temp / "card" / "B.JPG", std::string(1000, 'j'));
    h.media->media["A.MP4"] = MediaFacts{2.0, MediaFacts::VideoTrack{64, 48, 25}};
    h.media->images["B.JPG"] = ImageFacts{6000, 4000, "X100V"};
    model = h.make();
    model->addSource(h.temp / "card");
    // Work begun by addSource is delivered here, so nothing it posts can arrive in the middle of a
    // test's own steps.
    ModelTesting::drain(*model);
  }
  void select(const char* name) {
    model->setSelectedFile(QString::fromStdString((h.temp / "card" / name).string()));
    model->inspectFile();
  }
};

TEST_F(InspectFixture, ShowsReadingAtOnceAndTheSummaryWhenDone) {
  EXPECT_EQ(model->metadata(), "选择文件查看媒体信息");
  select("A.MP4");
  // Results come back as posted events, which wait until drain sends them, so this text is certain
  // to be seen first.
  EXPECT_EQ(model->metadata(), "读取媒体信息…");
  ModelTesting::drain(*model);
  EXPECT_EQ(model->metadata(), "视频 · 2 KB · 2.0 秒 · 64 × 48 · 25.00 fps");
}

TEST_F(InspectFixture, AnInspectionOfAFileNoLongerSelectedIsDropped) {
  select("A.MP4");
  // Both inspections are under way before either delivers, so the result for A.MP4 arrives when
  // B.JPG is selected and must not replace its summary.
  select("B.JPG");
  ModelTesting::drain(*model);
  EXPECT_EQ(model->metadata(), "JPG · 1 KB · 6000 × 4000 · X100V");
  select("A.MP4");
  // With the selection emptied, inspectFile puts the initial text back at once; the drain
  // afterwards shows that the late A.MP4 result does not overwrite it.
  model->setSelectedFile({});
  model->inspectFile();
  EXPECT_EQ(model->metadata(), "选择文件查看媒体信息");
  ModelTesting::drain(*model);
  EXPECT_EQ(model->metadata(), "选择文件查看媒体信息");
}

}  // namespace
