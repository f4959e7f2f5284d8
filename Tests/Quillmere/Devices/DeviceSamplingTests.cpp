#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <thread>

#include "ImageFixtures.h"
#include "QuillmereDevices/DeviceDetector.h"
#include "QuillmereDevices/DeviceTexts.h"
#include "TempDir.h"
#include "VideoFixtures.h"

namespace {

using DeviceFixtures::ExifFields;
using Quillmere::DeviceDetector;
using Quillmere::DeviceRecognition;
namespace Texts = Quillmere::DeviceTexts;

std::string withModel(std::string_view brandTitle, std::string_view model) {
  return std::string(brandTitle) + std::string(Texts::modelSeparator) + std::string(model);
}

// The titles tell which samples were read: each names its model.
std::vector<std::string> titles(const DeviceRecognition& recognition) {
  std::vector<std::string> result;
  for (const auto& device : recognition.devices) result.push_back(device.title);
  return result;
}

std::string clip(std::string_view make, std::string_view model) {
  return DeviceFixtures::mp4WithUserData({{"\xA9mak", std::string(make)}, {"\xA9mod", std::string(model)}});
}

char digit(int value) { return static_cast<char>('0' + value); }

std::string twoDigits(int value) { return {digit(value / 10), digit(value % 10)}; }

// The far end of a named pipe listed among a source's samples. The moment the sampler opens
// the pipe, it requests the stop, then writes `content` and closes: the sampler is stopped
// while it reads that very file. It never waits for a sampler that has already returned.
class StopWhenOpened {
 public:
  StopWhenOpened(const std::filesystem::path& pipe, std::stop_source stop, std::string content) {
    if (mkfifo(pipe.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
    writer_ = std::thread([this, pipe, stop, content = std::move(content)]() mutable {
      int fd = -1;
      // A non-blocking open succeeds only once a reader is opening the pipe.
      while ((fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0) {
        if (errno != ENXIO || samplerReturned_) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      opened_ = true;
      stop.request_stop();
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
      std::string_view rest = content;
      while (!rest.empty()) {
        const ssize_t written = ::write(fd, rest.data(), rest.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) break;  // EPIPE: the reader gave up
        rest.remove_prefix(static_cast<std::size_t>(written));
      }
      ::close(fd);
    });
  }

  ~StopWhenOpened() { finish(); }

  // Call once the sampler has returned.
  void finish() {
    samplerReturned_ = true;
    if (writer_.joinable()) writer_.join();
  }

  bool openedBySampler() const { return opened_; }

 private:
  std::atomic<bool> samplerReturned_ = false;
  std::atomic<bool> opened_ = false;
  std::thread writer_;
};

TEST(DeviceSampling, ReadsEveryListedPhotoExtensionAndClipsOnly) {
  TestSupport::TempDir dir;
  std::vector<std::string> paths;
  // Each photo in the container its extension stands for (CR3 is an ISO media file like HEIC;
  // the TIFF-based raws are TIFFs); the model names the extension.
  for (const std::string extension : {"jpg", "jpeg", "dng", "cr2", "cr3", "arw", "heic", "tif", "tiff"}) {
    const std::string path = "DCIM/photo." + extension;
    const ExifFields fields{"Canon", "R-" + extension, {}, {}};
    if (extension == "jpg" || extension == "jpeg") {
      DeviceFixtures::writeJpeg(dir / path, fields);
    } else if (extension == "heic" || extension == "cr3") {
      DeviceFixtures::writeHeic(dir / path, fields);
    } else {
      DeviceFixtures::writeTiff(dir / path, fields);
    }
    paths.push_back(path);
  }
  TestSupport::writeFile(dir / "CLIPS/a.mp4", clip("GoPro", "HERO12 Black"));
  TestSupport::writeFile(dir / "CLIPS/b.mov",
                         DeviceFixtures::movWithMetadataKeys(
                             {{"com.apple.quicktime.make", "Apple"}, {"com.apple.quicktime.model", "iPhone 15 Pro"}}));
  // Extensions outside the sampled lists are never opened, whatever they hold.
  DeviceFixtures::writeTiff(dir / "DCIM/photo.png", {"Canon", "R-png", {}, {}});
  TestSupport::writeFile(dir / "CLIPS/c.m4v", clip("GoPro", "HERO-m4v"));
  paths.insert(paths.end(), {"CLIPS/a.mp4", "CLIPS/b.mov", "DCIM/photo.png", "CLIPS/c.m4v"});

  const DeviceRecognition recognition = DeviceDetector::detect(dir.path(), paths, {});
  std::vector<std::string> expected;
  for (const char* extension : {"arw", "cr2", "cr3", "dng", "heic", "jpeg", "jpg", "tif", "tiff"}) {
    expected.push_back(withModel(Texts::canonTitle, std::string("R-") + extension));
  }
  expected.push_back(withModel(Texts::goProTitle, "HERO12 Black"));
  expected.push_back(withModel(Texts::phoneTitle, "iPhone 15 Pro"));
  expected.push_back(std::string(Texts::sonyTitle));  // the .arw name
  EXPECT_EQ(titles(recognition), expected);
  for (const auto& device : recognition.devices) {
    EXPECT_EQ(device.inferred, device.title == Texts::sonyTitle) << device.title;
  }
}

// Among samples naming the same device the first read stays, so its evidence shows the order:
// photos by extension (jpg before tif) before any clip, whatever the path order.
TEST(DeviceSampling, ReadsPhotosByExtensionThenClips) {
  TestSupport::TempDir dir;
  TestSupport::writeFile(dir / "x.MOV", clip("CANON", "EOS R5"));
  DeviceFixtures::writeTiff(dir / "y.tif", {"Canon Inc.", "EOS R5", {}, {}});
  DeviceFixtures::writeJpeg(dir / "z.jpg", {"Canon", "EOS R5", {}, {}});

  const DeviceRecognition recognition = DeviceDetector::detect(dir.path(), {"x.MOV", "y.tif", "z.jpg"}, {});
  ASSERT_EQ(recognition.devices.size(), 1u);
  EXPECT_EQ(recognition.devices[0].evidence, std::string(Texts::metadataEvidencePrefix) + "Canon EOS R5");
}

TEST(DeviceSampling, ReadsTheFirstSixOfEachExtensionInPathOrder) {
  TestSupport::TempDir dir;
  std::vector<std::string> paths;
  // Listed last to first: path order is the list's order, not a sorted one.
  for (int i = 20; i >= 1; --i) {
    const std::string name = "DCIM/IMG_00" + twoDigits(i) + ".JPG";
    DeviceFixtures::writeJpeg(dir / name, {"Canon", "EOS R" + twoDigits(i), {}, {}});
    paths.push_back(name);
  }
  for (int i = 1; i <= 7; ++i) {
    const std::string name = "DCIM/DSC000" + std::string(1, digit(i)) + ".JPEG";
    DeviceFixtures::writeJpeg(dir / name, {"SONY", "ILCE-" + std::string(1, digit(i)), {}, {}});
    paths.push_back(name);
  }
  // MP4 and MOV share one allowance of six.
  for (int i = 1; i <= 8; ++i) {
    const std::string name = "CLIPS/C00" + std::string(1, digit(i)) + (i % 2 == 1 ? ".MP4" : ".MOV");
    TestSupport::writeFile(dir / name, clip("GoPro", "HERO" + std::string(1, digit(i))));
    paths.push_back(name);
  }

  std::vector<std::string> expected;
  for (int i = 15; i <= 20; ++i) expected.push_back(withModel(Texts::canonTitle, "EOS R" + twoDigits(i)));
  for (int i = 1; i <= 6; ++i) expected.push_back(withModel(Texts::goProTitle, "HERO" + std::string(1, digit(i))));
  for (int i = 1; i <= 6; ++i) expected.push_back(withModel(Texts::sonyTitle, "ILCE-" + std::string(1, digit(i))));
  EXPECT_EQ(titles(DeviceDetector::detect(dir.path(), paths, {})), expected);
}

TEST(DeviceSampling, UnreadableFilesAreMissingData) {
  TestSupport::TempDir dir;
  DeviceFixtures::writeJpeg(dir / "whole.jpg", {"SONY", "ILCE-1", {}, {}});
  TestSupport::writeFile(dir / "a-truncated.jpg", TestSupport::readFile(dir / "whole.jpg").substr(0, 40));
  std::filesystem::remove(dir / "whole.jpg");
  TestSupport::writeFile(dir / "b-plain.jpg", DeviceFixtures::minimalJpeg());
  TestSupport::writeFile(dir / "c-text.jpg", "not a picture\n");
  DeviceFixtures::writeJpeg(dir / "e-good.jpg", {"Canon", "EOS R5", {}, {}});
  TestSupport::writeFile(dir / "f-empty.mp4", "");
  TestSupport::writeFile(dir / "g-playlist.mp4", "#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXTINF:10,\nh-good.mp4\n");
  TestSupport::writeFile(dir / "h-good.mp4", clip("GoPro", "HERO12"));

  const DeviceRecognition recognition =
      DeviceDetector::detect(dir.path(),
                             {"a-truncated.jpg", "b-plain.jpg", "c-text.jpg", "d-missing.jpg", "e-good.jpg",
                              "f-empty.mp4", "g-playlist.mp4", "h-good.mp4"},
                             {});
  EXPECT_EQ(titles(recognition),
            (std::vector{withModel(Texts::canonTitle, "EOS R5"), withModel(Texts::goProTitle, "HERO12")}));
}

TEST(DeviceSampling, SingleFileSourceIsItsOwnSample) {
  TestSupport::TempDir dir;
  DeviceFixtures::writeJpeg(dir / "shot.jpg", {"Canon", "EOS R5", {}, {}});
  TestSupport::writeFile(dir / "clip.mp4", clip("GoPro", "HERO12"));

  EXPECT_EQ(titles(DeviceDetector::detect(dir / "shot.jpg", {"shot.jpg"}, {})),
            std::vector{withModel(Texts::canonTitle, "EOS R5")});
  // Whatever name the list gives it, the sample is the source itself.
  EXPECT_EQ(titles(DeviceDetector::detect(dir / "shot.jpg", {"renamed/OTHER.JPG"}, {})),
            std::vector{withModel(Texts::canonTitle, "EOS R5")});
  EXPECT_EQ(titles(DeviceDetector::detect(dir / "clip.mp4", {"clip.mp4"}, {})),
            std::vector{withModel(Texts::goProTitle, "HERO12")});
}

TEST(DeviceSampling, StopBeforeTheStartLeavesTheNamesAlone) {
  TestSupport::TempDir dir;
  DeviceFixtures::writeJpeg(dir / "DCIM/100CANON/IMG_0001.JPG", {"SONY", "ILCE-1", {}, {}});
  TestSupport::writeFile(dir / "DCIM/100CANON/MVI_0002.MP4", clip("GoPro", "HERO12"));
  std::stop_source stop;
  stop.request_stop();

  const DeviceRecognition recognition = DeviceDetector::detect(
      dir.path(), {"DCIM/100CANON/IMG_0001.JPG", "DCIM/100CANON/MVI_0002.MP4"}, stop.get_token());
  EXPECT_EQ(titles(recognition), std::vector{std::string(Texts::canonTitle)});
  ASSERT_EQ(recognition.devices.size(), 1u);
  EXPECT_TRUE(recognition.devices[0].inferred);
}

// The second photo is a pipe whose far end asks for the stop as soon as it is opened: the
// sampling ends there, with the first photo's sample and the names.
TEST(DeviceSampling, StopBetweenPhotosKeepsWhatWasRead) {
  TestSupport::TempDir dir;
  DeviceFixtures::writeJpeg(dir / "a.jpg", {"Canon", "EOS R5", {}, {}});
  DeviceFixtures::writeJpeg(dir / "c.jpg", {"SONY", "ILCE-1", {}, {}});
  TestSupport::writeFile(dir / "d.mp4", clip("GoPro", "HERO12"));
  std::stop_source stop;
  StopWhenOpened pipe(dir / "b.jpg", stop, "");

  const DeviceRecognition recognition =
      DeviceDetector::detect(dir.path(), {"a.jpg", "b.jpg", "c.jpg", "d.mp4", "GH010001.MP4"}, stop.get_token());
  pipe.finish();
  EXPECT_TRUE(pipe.openedBySampler());
  EXPECT_EQ(titles(recognition), (std::vector{withModel(Texts::canonTitle, "EOS R5"), std::string(Texts::goProTitle)}));
}

// The second clip is a pipe: its far end asks for the stop once the clip is opened and then
// writes a whole clip whose movie box lies behind 1 MiB of padding. Only the stop check inside
// the container read can end that read before it reaches the metadata.
TEST(DeviceSampling, StopInsideAClipReadEndsIt) {
  TestSupport::TempDir dir;
  TestSupport::writeFile(dir / "a.mp4", clip("GoPro", "HERO11"));
  TestSupport::writeFile(dir / "c.mp4", clip("GoPro", "HERO13"));
  std::stop_source stop;
  StopWhenOpened pipe(dir / "b.mp4", stop,
                      DeviceFixtures::mp4WithUserData({{"\xA9mak", "GoPro"}, {"\xA9mod", "HERO12"}}, 1 << 20));

  const DeviceRecognition recognition =
      DeviceDetector::detect(dir.path(), {"a.mp4", "b.mp4", "c.mp4"}, stop.get_token());
  pipe.finish();
  EXPECT_TRUE(pipe.openedBySampler());
  EXPECT_EQ(titles(recognition), std::vector{withModel(Texts::goProTitle, "HERO11")});
}

}  // namespace
