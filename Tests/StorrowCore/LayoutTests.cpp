/*
 * Checks where a copied file is placed below its destination, given its source path, its category
 * and three layout flags. Each table row goes through storrowRelativePath together with the map
 * from companions(), which tells a sidecar which still it belongs to. The tests at the end check
 * that map on its own: how its keys are made and which still wins when several share a name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "naming/Layout.h"

using StorrowCore::MediaCategory;
using StorrowCore::MediaFile;
namespace engine = StorrowCore::engine;

namespace {

// Its last component matters: a compact time-lapse file directly at the top of the source uses
// "CARD" as its sequence folder.
constexpr const char* kSource = "/Volumes/CARD";

// One row of the table. The fields are filled by position, so their order must match the rows, and
// the three adjacent flags are easy to swap unnoticed.
struct LayoutCase {
  const char* relativePath;
  // Given by the row, not worked out from the extension: DSC0001.XMP goes to "RAW" as a sidecar
  // but to "其他文件" as other.
  MediaCategory category;
  // Keeps the source folders below the category folder, as in "RAW/DCIM/100MSDCF/DSC0001.ARW". The
  // proxy, time-lapse and panorama rows that set it show no effect.
  bool keepParents;
  // When off, images, videos and sidecars without a RAW or JPG still lose their category folder,
  // while RAW and JPG keep theirs.
  bool categorize;
  // When on, a format folder directly above the file is dropped and the last folder left names the
  // sequence, so "TL/INTVL_1/raw" becomes "INTVL_1/RAW". When off, the whole parent path stays and
  // the format folder is added, giving "TIMELAPSE_01/JPG/JPG".
  bool compactTimelapse;
  const char* expected;
};

// The stills the layout cases' sidecars may stand beside.
engine::CompanionFormats companions() {
  // DSC0002 is here as a PNG to show that a sidecar does not follow such a still. DSC0009 is left
  // out on purpose of its rows, which need a sidecar with no still at all.
  return engine::companionFormats({{"DCIM/100MSDCF/DSC0001.ARW", 1, MediaCategory::raw},
                                   {"DCIM/100MSDCF/DSC0002.PNG", 1, MediaCategory::image},
                                   {"DCIM/100MSDCF/DSC0003.JPG", 1, MediaCategory::jpg},
                                   {"DCIM/TIMELAPSE_01/JPG/G0001.JPG", 1, MediaCategory::timelapse}},
                                  kSource);
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LayoutCase. Otherwise a failing row would be printed as raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.relativePath << " -> " << c.expected; }

class LayoutTable : public testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutTable, PlacesTheFile) {
  const LayoutCase& c = GetParam();
  MediaFile file{c.relativePath, 1, c.category};
  // The companions are built from the same source as the file. Their keys hold the full path, so
  // another source here would leave every sidecar without its still.
  EXPECT_EQ(engine::storrowRelativePath(file, kSource, c.keepParents, c.categorize, c.compactTimelapse, companions()),
            c.expected)
      << c.relativePath << " keepParents=" << c.keepParents << " categorize=" << c.categorize
      << " compact=" << c.compactTimelapse;
}

// Defaults as the documented examples: categorize on, keepParents off, compactTimelapse on.
INSTANTIATE_TEST_SUITE_P(
    Examples, LayoutTable,
    testing::Values(
        // RAW and JPG stills get their own folders, even with categorize off.
        LayoutCase{"DCIM/100MSDCF/DSC0001.ARW", MediaCategory::raw, false, true, true, "RAW/DSC0001.ARW"},
        LayoutCase{"DCIM/100MSDCF/DSC0001.ARW", MediaCategory::raw, true, true, true, "RAW/DCIM/100MSDCF/DSC0001.ARW"},
        LayoutCase{"DCIM/100MSDCF/DSC0001.ARW", MediaCategory::raw, false, false, true, "RAW/DSC0001.ARW"},
        LayoutCase{"DCIM/100MSDCF/DSC0003.JPG", MediaCategory::jpg, false, false, true, "JPG/DSC0003.JPG"},
        // Sidecars follow a RAW or JPG still of the same name, nothing else.
        LayoutCase{"DCIM/100MSDCF/DSC0001.XMP", MediaCategory::sidecar, false, true, true, "RAW/DSC0001.XMP"},
        LayoutCase{"DCIM/100MSDCF/dsc0001.xmp", MediaCategory::sidecar, false, true, true, "RAW/dsc0001.xmp"},
        LayoutCase{"DCIM/100MSDCF/DSC0003.XMP", MediaCategory::sidecar, false, false, true, "JPG/DSC0003.XMP"},
        LayoutCase{"DCIM/100MSDCF/DSC0009.XMP", MediaCategory::sidecar, false, true, true, "伴随文件/DSC0009.XMP"},
        LayoutCase{"DCIM/100MSDCF/DSC0002.XMP", MediaCategory::sidecar, false, true, true, "伴随文件/DSC0002.XMP"},
        LayoutCase{"DCIM/100MSDCF/DSC0001.XMP", MediaCategory::other, false, true, true, "其他文件/DSC0001.XMP"},
        LayoutCase{"DCIM/100MSDCF/DSC0009.XMP", MediaCategory::sidecar, false, false, true, "DSC0009.XMP"},
        // Other images: a category folder only when categorizing.
        LayoutCase{"DCIM/100MSDCF/DSC0002.PNG", MediaCategory::image, false, true, true, "其他图片/DSC0002.PNG"},
        LayoutCase{"DCIM/100MSDCF/DSC0002.PNG", MediaCategory::image, false, false, true, "DSC0002.PNG"},
        LayoutCase{"DCIM/100MSDCF/DSC0002.PNG", MediaCategory::image, true, false, true, "DCIM/100MSDCF/DSC0002.PNG"},
        // Proxies all go to one folder, the source folders never kept.
        LayoutCase{"PRIVATE/XDROOT/Sub/C0001S03.MP4", MediaCategory::proxy, true, true, true, "视频代理/C0001S03.MP4"},
        LayoutCase{"PRIVATE/XDROOT/Sub/C0001S03.MP4", MediaCategory::proxy, false, false, false,
                   "视频代理/C0001S03.MP4"},
        LayoutCase{"PRIVATE/XDROOT/Sub/C0001M01.XML", MediaCategory::sidecar, true, true, true,
                   "视频代理/C0001M01.XML"},
        // A RED clip folder stays whole.
        LayoutCase{"A001.RDC/A001_001.R3D", MediaCategory::video, false, true, true, "视频/A001.RDC/A001_001.R3D"},
        LayoutCase{"A001.RDC/A001_001.R3D", MediaCategory::video, false, false, true, "A001.RDC/A001_001.R3D"},
        LayoutCase{"RED/A001.RDC/A001_001.RMD", MediaCategory::sidecar, false, true, true,
                   "视频/RED/A001.RDC/A001_001.RMD"},
        // Time-lapse sequences, compact or with the whole parent path.
        LayoutCase{"DCIM/TIMELAPSE_01/JPG/G0001.JPG", MediaCategory::timelapse, false, true, true,
                   "延时摄影图片序列/TIMELAPSE_01/JPG/G0001.JPG"},
        LayoutCase{"DCIM/TIMELAPSE_01/JPG/G0001.JPG", MediaCategory::timelapse, false, true, false,
                   "延时摄影图片序列/DCIM/TIMELAPSE_01/JPG/JPG/G0001.JPG"},
        LayoutCase{"TIMELAPSE_0001.JPG", MediaCategory::timelapse, false, true, true,
                   "延时摄影图片序列/CARD/JPG/TIMELAPSE_0001.JPG"},
        LayoutCase{"TIMELAPSE_0001.JPG", MediaCategory::timelapse, false, true, false,
                   "延时摄影图片序列/JPG/TIMELAPSE_0001.JPG"},
        LayoutCase{"TL/INTVL_1/raw/F1.ARW", MediaCategory::timelapse, true, false, true,
                   "延时摄影图片序列/INTVL_1/RAW/F1.ARW"},
        LayoutCase{"INTVL_1/RAW/JPEG/F1.HEIC", MediaCategory::timelapse, false, true, true,
                   "延时摄影图片序列/RAW/其他图片/F1.HEIC"},  // only one format folder is dropped
        LayoutCase{"DCIM/TIMELAPSE_01/JPG/G0001.XMP", MediaCategory::sidecar, false, true, true,
                   "延时摄影图片序列/TIMELAPSE_01/JPG/G0001.XMP"},
        LayoutCase{"DCIM/TIMELAPSE_01/notes.XMP", MediaCategory::sidecar, false, true, true,
                   "延时摄影图片序列/TIMELAPSE_01/notes.XMP"},  // no still companion: no format folder
        // Panoramas keep their set together whatever the flags.
        LayoutCase{"DCIM/PANORAMA/001/P0001.JPG", MediaCategory::panorama, false, true, true, "全景序列/001/P0001.JPG"},
        LayoutCase{"DCIM/PANORAMA/001/P0001.JPG", MediaCategory::panorama, true, false, false,
                   "全景序列/001/P0001.JPG"},
        LayoutCase{"DCIM/PANORAMA/001/P0001.JPG", MediaCategory::jpg, true, false, false, "全景序列/001/P0001.JPG"},
        // Everything else by category folder, or the name or whole path when not categorizing.
        LayoutCase{"PRIVATE/M4ROOT/CLIP/C0001.MP4", MediaCategory::video, false, true, true, "视频/C0001.MP4"},
        LayoutCase{"PRIVATE/M4ROOT/CLIP/C0001.MP4", MediaCategory::video, false, false, true, "C0001.MP4"},
        LayoutCase{"PRIVATE/M4ROOT/CLIP/C0001.MP4", MediaCategory::video, true, false, true,
                   "PRIVATE/M4ROOT/CLIP/C0001.MP4"},
        LayoutCase{"PRIVATE/M4ROOT/CLIP/C0001.MP4", MediaCategory::video, true, true, true,
                   "视频/PRIVATE/M4ROOT/CLIP/C0001.MP4"},
        LayoutCase{"ZOOM/ZOOM0001.WAV", MediaCategory::audio, false, true, true, "声音/ZOOM0001.WAV"},
        LayoutCase{"notes.txt", MediaCategory::other, false, true, true, "其他文件/notes.txt"}));

TEST(Layout, TimelapseAtTheTopOfTheRootFolderHasNoSequenceName) {
  MediaFile file{"TIMELAPSE_0001.JPG", 1, MediaCategory::timelapse};
  // "/" has no last component to name the sequence, so that level is left out, without an empty
  // folder or a doubled "/". The file is a still itself, so the companion map can be empty.
  EXPECT_EQ(engine::storrowRelativePath(file, "/", false, true, true, {}), "延时摄影图片序列/JPG/TIMELAPSE_0001.JPG");
}

// X1 shows RAW replacing a JPG that came earlier. X2 and X3 hold a JPG and another image in
// opposite orders, and the first one stays. X4 has no still.
TEST(CompanionFormats, RawTakesTheNameOtherwiseTheFirstStillKeepsIt) {
  const std::vector<MediaFile> files{{"A/X1.JPG", 1, MediaCategory::jpg},   {"A/X1.CR3", 1, MediaCategory::raw},
                                     {"A/X2.PNG", 1, MediaCategory::image}, {"A/X2.JPG", 1, MediaCategory::jpg},
                                     {"A/X3.JPEG", 1, MediaCategory::jpg},  {"A/X3.HEIC", 1, MediaCategory::image},
                                     {"A/X4.MP4", 1, MediaCategory::video}, {"A/X4.XMP", 1, MediaCategory::sidecar},
                                     {"Ä/Ü5.NEF", 1, MediaCategory::raw}};
  // The keys are lowercase, including the source folder and letters beyond ASCII such as "Ä".
  const engine::CompanionFormats expected{{"/card/a/x1", MediaCategory::raw},
                                          {"/card/a/x2", MediaCategory::image},
                                          {"/card/a/x3", MediaCategory::jpg},
                                          {"/card/ä/ü5", MediaCategory::raw}};
  // Comparing the whole map also proves that the video and sidecar named X4 added no entry.
  EXPECT_EQ(engine::companionFormats(files, "/CARD"), expected);
}

// The folder is part of the key, so a sidecar finds only a still in its own folder, whatever the
// case of the letters.
TEST(CompanionFormats, KeyDropsOnlyTheLastExtension) {
  EXPECT_EQ(engine::companionKey("/Card/DCIM/A001.JPG"), "/card/dcim/a001");
  // Only ".XMP" is cut, so this sidecar's key ends in "a001.jpg" and differs from the key "a001"
  // of the still above.
  EXPECT_EQ(engine::companionKey("/Card/DCIM/A001.JPG.XMP"), "/card/dcim/a001.jpg");
  // The dot belongs to a folder, not to the file name, so nothing is cut.
  EXPECT_EQ(engine::companionKey("/Card/DCIM.D/README"), "/card/dcim.d/readme");
}

}  // namespace
