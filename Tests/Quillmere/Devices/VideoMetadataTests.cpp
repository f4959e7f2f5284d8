/*
 * Builds clips in memory, writes them to a temporary directory and compares what readVideoMetadata
 * returns with the expected make and model. A clip that opens but names no camera gives empty
 * strings, while a file that is no clip, or a read that was stopped, gives nullopt. One test also
 * watches the file system, because a wrongly followed reference would not have to show in the
 * result.
 */
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include "QuillmereDevices/VideoMetadata.h"
#include "TempDir.h"
#include "VideoFixtures.h"

using Quillmere::readVideoMetadata;
using Quillmere::VideoMetadata;

namespace Quillmere {
// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of
// VideoMetadata; in the unnamed namespace below it would not be found.
void PrintTo(const VideoMetadata& metadata, std::ostream* out) {
  *out << "{make \"" << metadata.make << "\", model \"" << metadata.model << "\"}";
}
}  // namespace Quillmere

namespace {

// QuickTime movies get the .mp4 name here too, so these tests do not depend on a matching
// extension.
std::optional<VideoMetadata> readClip(const std::string& bytes) {
  TestSupport::TempDir dir;
  TestSupport::writeFile(dir / "clip.mp4", bytes);
  return readVideoMetadata(dir / "clip.mp4");
}

TEST(VideoMetadata, ReadsUserDataAndMetadataKeys) {
  EXPECT_EQ(readClip(DeviceFixtures::mp4WithUserData({{"\xA9mak", "GoPro"}, {"\xA9mod", "HERO12 Black"}})),
            (VideoMetadata{"GoPro", "HERO12 Black"}));
  EXPECT_EQ(readClip(DeviceFixtures::movWithMetadataKeys({{"com.apple.quicktime.make", "Apple"},
                                                          {"com.apple.quicktime.model", "iPhone 15 Pro"},
                                                          {"com.apple.quicktime.software", "17.4"}})),
            (VideoMetadata{"Apple", "iPhone 15 Pro"}));
}

// The lens key also ends in "model" and comes last. Since later items win, a loose match on the
// key's ending would report the lens as the camera.
TEST(VideoMetadata, LensItemsAreNotTheCamera) {
  EXPECT_EQ(readClip(DeviceFixtures::movWithMetadataKeys(
                {{"com.apple.quicktime.make", "Apple"},
                 {"com.apple.quicktime.model", "iPhone 15 Pro"},
                 {"com.apple.quicktime.camera.lens_model", "iPhone 15 Pro back camera 6.86mm f/1.78"}})),
            (VideoMetadata{"Apple", "iPhone 15 Pro"}));
}

TEST(VideoMetadata, LaterItemsWinEvenWhenEmpty) {
  // The user-data make comes first, the metadata-key make with an empty text after it.
  EXPECT_EQ(readClip(DeviceFixtures::movWithUserDataAndKeys({{"\xA9mak", "DJI"}}, {{"com.apple.quicktime.make", ""}})),
            (VideoMetadata{"", ""}));
  EXPECT_EQ(readClip(DeviceFixtures::mp4WithUserData({{"\xA9mak", "DJI"}})), (VideoMetadata{"DJI", ""}));
  EXPECT_EQ(readClip(DeviceFixtures::mp4WithUserData({{"\xA9nam", "Holiday"}})), (VideoMetadata{"", ""}));
}

TEST(VideoMetadata, ValuesAreCutTo150Characters) {
  // "é" as e + combining acute: two code points, one character.
  std::string decomposed;
  // Each round adds three bytes and two code points. The 200 characters are 400 code points, and
  // the expected 150 are 300; a cut at 150 code points would leave only 75 characters.
  for (int i = 0; i < 200; ++i) decomposed += "e\xCC\x81";
  std::string first150;
  for (int i = 0; i < 150; ++i) first150 += "e\xCC\x81";
  EXPECT_EQ(readClip(DeviceFixtures::mp4WithUserData({{"\xA9mod", decomposed}})), (VideoMetadata{"", first150}));
  // Untrimmed: surrounding blanks stay for the classification to remove.
  EXPECT_EQ(readClip(DeviceFixtures::mp4WithUserData({{"\xA9mak", " GoPro\n"}})), (VideoMetadata{" GoPro\n", ""}));
}

TEST(VideoMetadata, FilesThatAreNoClipGiveNothing) {
  EXPECT_EQ(readClip(""), std::nullopt);
  EXPECT_EQ(readClip("not a clip\n"), std::nullopt);
  const std::string whole = DeviceFixtures::mp4WithUserData({{"\xA9mak", "GoPro"}});
  // The ftyp box takes 24 bytes (8 of header, 16 of payload), so 30 bytes end inside the header of
  // the moov box.
  EXPECT_EQ(readClip(whole.substr(0, 30)), std::nullopt);  // cut before the movie box
}

// A clip named .mp4 may really be a playlist or a concat script naming another file; reading
// it must open nothing else. inotify sees every open of the file it names.
TEST(VideoMetadata, PlaylistInDisguiseOpensNothingElse) {
  TestSupport::TempDir dir;
  TestSupport::writeFile(dir / "secret.mp4",
                         DeviceFixtures::mp4WithUserData({{"\xA9mak", "GoPro"}, {"\xA9mod", "HERO12"}}));
  TestSupport::writeFile(dir / "hls.mp4",
                         "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:10\n"
                         "#EXT-X-MEDIA-SEQUENCE:0\n#EXTINF:10.0,\nsecret.mp4\n#EXT-X-ENDLIST\n");
  TestSupport::writeFile(dir / "concat.mp4", "ffconcat version 1.0\nfile 'secret.mp4'\n");

  // Non-blocking, so that a read with no event queued fails at once instead of hanging the test.
  const int watcher = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watcher, 0);
  // The watch is added only after secret.mp4 has been written, as writing opens the file too and
  // would queue an event.
  ASSERT_GE(inotify_add_watch(watcher, (dir / "secret.mp4").c_str(), IN_OPEN), 0);
  char events[4096];

  for (const char* name : {"hls.mp4", "concat.mp4"}) {
    EXPECT_EQ(readVideoMetadata(dir / name), std::nullopt) << name;
    EXPECT_LT(read(watcher, events, sizeof events), 0) << name << " opened the file it names";
  }
  // The watch works: reading the clip itself is seen.
  EXPECT_EQ(readVideoMetadata(dir / "secret.mp4"), (VideoMetadata{"GoPro", "HERO12"}));
  // Without this check a watch that reports nothing would let the loop above pass.
  EXPECT_GT(read(watcher, events, sizeof events), 0);
  close(watcher);
}

TEST(VideoMetadata, StopRequestedBeforeReadingGivesNothing) {
  TestSupport::TempDir dir;
  TestSupport::writeFile(dir / "clip.mp4",
                         DeviceFixtures::mp4WithUserData({{"\xA9mak", "GoPro"}, {"\xA9mod", "HERO12"}}));
  // The clip is a complete one, so nullopt here can come only from the stop request.
  std::stop_source stop;
  stop.request_stop();
  EXPECT_EQ(readVideoMetadata(dir / "clip.mp4", stop.get_token()), std::nullopt);
}

}  // namespace
