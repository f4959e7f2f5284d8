// Media information read from real files made by the tests: a QuickTime clip, a WAV file, a
// JPEG with Exif written by exiv2, and files that are not what their names say. Then the whole
// way through the model with the real reader.
#include <gtest/gtest.h>

#include "ImageFixtures.h"
#include "MediaFixtures.h"
#include "Model/ByteCountText.h"
#include "ModelHarness.h"
#include "Platform/MetadataMediaProbe.h"
#include "QuillmereDevices/MetadataLibraries.h"

using namespace Quillmere;

namespace {

// The metadata libraries are initialized once, before the suite's first test, while each test gets
// its own folder and probe.
struct MediaProbeFixture : ::testing::Test {
  static void SetUpTestSuite() { initializeMetadataLibraries(); }
  TestSupport::TempDir dir;
  MetadataMediaProbe probe;
};

TEST_F(MediaProbeFixture, ReadsAClipsDurationSizeAndFrameRate) {
  PlatformTesting::writeMovClip(dir / "C0001.MOV", 64, 48, 25, 1, 10);
  auto facts = probe.readMedia(dir / "C0001.MOV");
  ASSERT_TRUE(facts.durationSeconds);
  // 10 frames at 25 per second last 0.4 s.
  EXPECT_NEAR(*facts.durationSeconds, 0.4, 1e-6);
  ASSERT_TRUE(facts.firstVideoTrack);
  EXPECT_EQ(facts.firstVideoTrack->width, 64);
  EXPECT_EQ(facts.firstVideoTrack->height, 48);
  EXPECT_NEAR(facts.firstVideoTrack->frameRate, 25.0, 1e-9);

  // A fractional rate, to show that the denominator is honoured: 30000/1001 is about 29.97003,
  // inside the 0.005 tolerance, while a rate rounded to 30 would fall outside it.
  PlatformTesting::writeMovClip(dir / "ntsc.mov", 32, 16, 30000, 1001, 30);
  auto ntsc = probe.readMedia(dir / "ntsc.mov");
  ASSERT_TRUE(ntsc.firstVideoTrack);
  EXPECT_NEAR(ntsc.firstVideoTrack->frameRate, 29.97, 0.005);
}

TEST_F(MediaProbeFixture, ReadsAnAudioFilesDurationAndNoTrack) {
  PlatformTesting::writeWav(dir / "ZOOM0001.WAV", 1.5);
  auto facts = probe.readMedia(dir / "ZOOM0001.WAV");
  ASSERT_TRUE(facts.durationSeconds);
  // 1.5 s is a whole number of tenths, so the fixture writes that exact length and the tolerance
  // only covers the reader's arithmetic.
  EXPECT_NEAR(*facts.durationSeconds, 1.5, 1e-3);
  EXPECT_FALSE(facts.firstVideoTrack);
}

TEST_F(MediaProbeFixture, ReadsAPhotosPixelSizeAndCameraModel) {
  DeviceFixtures::writeJpeg(dir / "DSC00001.JPG", {"SONY", "ILCE-7M4", 6000, 4000});
  // The size and model expected are the ones handed to the fixture. The second photo is given
  // neither, and must come back as 1 × 1 with no model, not with an empty model string.
  EXPECT_EQ(probe.readImage(dir / "DSC00001.JPG"), (ImageFacts{6000, 4000, "ILCE-7M4"}));
  DeviceFixtures::writeJpeg(dir / "plain.jpg", {"", "", std::nullopt, std::nullopt});
  EXPECT_EQ(probe.readImage(dir / "plain.jpg"), (ImageFacts{1, 1, std::nullopt}));
}

TEST_F(MediaProbeFixture, FilesThatAreNotWhatTheirNamesSayGiveNothing) {
  TestSupport::writeFile(dir / "fake.mp4", "not a movie at all");
  TestSupport::writeFile(dir / "empty.jpg", "");
  // A playlist under a movie's name: the probe must return empty facts for it and not describe the
  // file the list points to.
  TestSupport::writeFile(dir / "list.mp4", "#EXTM3U\nfile:///etc/passwd\n");
  EXPECT_EQ(probe.readMedia(dir / "fake.mp4"), MediaFacts{});
  EXPECT_EQ(probe.readMedia(dir / "list.mp4"), MediaFacts{});
  // A missing file gives the same empty facts as an unreadable one; an exception here would fail
  // the test.
  EXPECT_EQ(probe.readMedia(dir / "missing.mp4"), MediaFacts{});
  EXPECT_EQ(probe.readImage(dir / "empty.jpg"), ImageFacts{});
}

TEST_F(MediaProbeFixture, TheModelShowsTheSummaryOfTheSelectedRow) {
  ModelTesting::ModelHarness h;
  PlatformTesting::writeMovClip(h.temp / "card" / "PRIVATE" / "M4ROOT" / "CLIP" / "C0001.MP4", 64, 48, 25, 1, 50);
  DeviceFixtures::writeJpeg(h.temp / "card" / "DCIM" / "DSC00001.JPG", {"SONY", "ILCE-7M4", 6000, 4000});
  // Only the media reader is replaced with the real one; the harness supplies the other services.
  // They are built inside a lambda so that the change is made before the model is constructed.
  auto model = std::make_unique<StorrowModel>(
      [&] {
        auto services = h.services();
        services.media = std::make_shared<MetadataMediaProbe>();
        return services;
      }(),
      h.state(), false);
  // The model is drained after adding the source and after each inspection, so that the summary is
  // compared once the queued work has ended.
  model->addSource(h.temp / "card");
  ModelTesting::drain(*model);

  auto clip = h.temp / "card" / "PRIVATE" / "M4ROOT" / "CLIP" / "C0001.MP4";
  model->setSelectedFile(QString::fromStdString(clip.string()));
  model->inspectFile();
  ModelTesting::drain(*model);
  // The muxer decides the file's length, so the expected size is taken from the file on disk, not
  // written as a constant.
  std::string size = byteCountText(static_cast<std::int64_t>(std::filesystem::file_size(clip)));
  // 50 frames at 25 per second give the 2.0 seconds in the text.
  EXPECT_EQ(model->metadata().toStdString(), "视频 · " + size + " · 2.0 秒 · 64 × 48 · 25.00 fps");

  auto photo = h.temp / "card" / "DCIM" / "DSC00001.JPG";
  // Selecting a second file in the same model also shows that the photo's summary replaces the
  // clip's, with no duration or frame rate left over.
  model->setSelectedFile(QString::fromStdString(photo.string()));
  model->inspectFile();
  ModelTesting::drain(*model);
  EXPECT_EQ(model->metadata().toStdString(),
            "JPG · " + byteCountText(static_cast<std::int64_t>(std::filesystem::file_size(photo))) +
                " · 6000 × 4000 · ILCE-7M4");
}

}  // namespace
