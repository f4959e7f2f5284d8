/*
 * Checks the rules that sort a card's files into media categories, using path strings alone: the
 * tests create no files. Two parameterized tables drive the whole decision through
 * StorrowEngine::category() and the name matching through engine::marked(). The plain tests after
 * them pin the helpers by themselves, among them the extension, the still formats and the proxy,
 * time-lapse, panorama, Sony and RED folder rules. Folders are judged apart from the file's own
 * name, and near misses stand beside the matches so that a loosened rule fails.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "EnginePrinters.h"
#include "StorrowCore/StorrowEngine.h"
#include "scan/Classification.h"

using StorrowCore::MediaCategory;
using StorrowCore::StorrowEngine;
namespace engine = StorrowCore::engine;

namespace {

struct CategoryCase {
  const char* path;
  MediaCategory expected;
};

// The test framework finds this overload through the argument's type, so it has to stay in the
// same namespace as CategoryCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const CategoryCase& c, std::ostream* out) { *out << c.path << " -> " << rawValue(c.expected); }

// Needs no members: it just fixes the parameter type for TEST_P and the instantiation below.
class CategoryTable : public testing::TestWithParam<CategoryCase> {};

TEST_P(CategoryTable, ClassifiesByNameAndFolders) {
  EXPECT_EQ(StorrowEngine::category(GetParam().path), GetParam().expected) << GetParam().path;
}

// The rows fix the precedence between rules as well as the rules. A proxy marker acts on video:
// Proxy/A001.MOV is a proxy, but Proxy/A001.JPG stays JPG and a marked WAV stays audio. A
// time-lapse marker likewise moves stills, not the MP4 under INTVL003. Panorama comes first, so
// A.LRV below PANORAMA/Proxy is a panorama although its extension alone would make it a proxy.
INSTANTIATE_TEST_SUITE_P(
    Rules, CategoryTable,
    testing::Values(
        // Extension tables, compared without regard to case.
        CategoryCase{"/Volumes/CARD/DCIM/100MSDCF/DSC0001.ARW", MediaCategory::raw},
        CategoryCase{"/Volumes/CARD/DCIM/100CANON/IMG_0001.cr3", MediaCategory::raw},
        CategoryCase{"/Volumes/CARD/DCIM/100/X.3FR", MediaCategory::raw},
        CategoryCase{"/Volumes/CARD/DCIM/100/IMG_0001.JPEG", MediaCategory::jpg},
        CategoryCase{"/Volumes/CARD/DCIM/100/IMG_0001.HIF", MediaCategory::image},
        CategoryCase{"/Volumes/CARD/DCIM/100/shot.avif", MediaCategory::image},
        CategoryCase{"/Volumes/CARD/PRIVATE/M4ROOT/CLIP/C0001.MP4", MediaCategory::video},
        CategoryCase{"/Volumes/CARD/A001.BRAW", MediaCategory::video},
        CategoryCase{"/Volumes/CARD/ZOOM0001.WAV", MediaCategory::audio},
        CategoryCase{"/Volumes/CARD/take.aiff", MediaCategory::audio},
        CategoryCase{"/Volumes/CARD/PRIVATE/M4ROOT/CLIP/C0001M01.XML", MediaCategory::sidecar},
        CategoryCase{"/Volumes/CARD/DCIM/100/DSC0001.XMP", MediaCategory::sidecar},
        CategoryCase{"/Volumes/CARD/readme.txt", MediaCategory::other},
        CategoryCase{"/Volumes/CARD/MAKEFILE", MediaCategory::other},         // no extension
        CategoryCase{"/Volumes/CARD/archive.jpg.zip", MediaCategory::other},  // the last extension counts
        CategoryCase{"/Volumes/CARD/name.", MediaCategory::other},
        // Proxies: always for LRV/LRF, for video only with a marker.
        CategoryCase{"/Volumes/CARD/CLIPS/A001_proxy.MOV", MediaCategory::proxy},
        CategoryCase{"/Volumes/CARD/Proxy/A001.MOV", MediaCategory::proxy},
        CategoryCase{"/Volumes/CARD/视频代理/A001.MOV", MediaCategory::proxy},
        CategoryCase{"/Volumes/CARD/XDROOT/Sub/C0001S03.MP4", MediaCategory::proxy},
        CategoryCase{"/Volumes/CARD/CLIPS/C0001_S03.MXF", MediaCategory::proxy},
        CategoryCase{"/Volumes/CARD/CLIPS/C0001_PX.mp4", MediaCategory::proxy},
        CategoryCase{"/Volumes/CARD/CLIPS/A001.MOV", MediaCategory::video},
        CategoryCase{"/Volumes/CARD/ProxyFiles/A001.MOV", MediaCategory::video},  // folder must equal
        CategoryCase{"/Volumes/CARD/DCIM/100GOPRO/GL010001.LRV", MediaCategory::proxy},
        CategoryCase{"/Volumes/CARD/A001.lrf", MediaCategory::proxy},
        CategoryCase{"/Volumes/CARD/CLIPS/A001_proxy.WAV", MediaCategory::audio},
        CategoryCase{"/Volumes/CARD/Proxy/A001.JPG", MediaCategory::jpg},
        // Time-lapse markers on folders (above the source too) and on the stem.
        CategoryCase{"/Volumes/CARD/DCIM/TimeLapse_03/IMG_0001.JPG", MediaCategory::timelapse},
        CategoryCase{"/Volumes/CARD/DCIM/TIMELAPSES/IMG_0001.JPG", MediaCategory::jpg},
        CategoryCase{"/Volumes/CARD/DCIM/MY_TIMELAPSE/IMG_0001.JPG", MediaCategory::jpg},
        CategoryCase{"/Volumes/CARD/城市延时摄影素材/IMG_0001.JPG", MediaCategory::timelapse},
        CategoryCase{"/Volumes/CARD/縮時攝影/IMG_0001.ARW", MediaCategory::timelapse},
        CategoryCase{"/Volumes/CARD/DCIM/100/TL-2.ARW", MediaCategory::raw},
        CategoryCase{"/Volumes/TIMELAPSE1/DCIM/100/IMG_0001.ARW", MediaCategory::timelapse},
        CategoryCase{"/Volumes/CARD/DCIM/HYPERLAPSE/IMG_0001.HEIC", MediaCategory::timelapse},
        CategoryCase{"/Volumes/CARD/DCIM/100/TIMELAPSE_0001.JPG", MediaCategory::timelapse},
        CategoryCase{"/Volumes/CARD/INTVL003/clip.MP4", MediaCategory::video},  // stills only
        // Panorama wins over every other rule, in any letter case.
        CategoryCase{"/Volumes/CARD/DCIM/PANORAMA/100/P0001.JPG", MediaCategory::panorama},
        CategoryCase{"/Volumes/CARD/TIMELAPSE/panorama/100/P0001.JPG", MediaCategory::panorama},
        CategoryCase{"/Volumes/CARD/DCIM/PANORAMA/Proxy/A.LRV", MediaCategory::panorama},
        CategoryCase{"/Volumes/CARD/DCIM/PANORAMA.JPG", MediaCategory::jpg},  // the file name is no folder
        // Sony thumbnails are still JPG by category; the scan leaves them out.
        CategoryCase{"/Volumes/CARD/PRIVATE/M4ROOT/THMBNL/C0001T01.JPG", MediaCategory::jpg}));

struct MarkedCase {
  const char* name;
  bool expected;
};

// A bool goes to a stream as 1 or 0 by default, so a case prints as "INTVL003 -> 1".
void PrintTo(const MarkedCase& c, std::ostream* out) { *out << c.name << " -> " << c.expected; }

class MarkedTable : public testing::TestWithParam<MarkedCase> {};

TEST_P(MarkedTable, NormalisesBeforeMatching) {
  EXPECT_EQ(engine::marked(GetParam().name), GetParam().expected) << GetParam().name;
}

// Separators go first, so "Time_Lapse 7" is matched as TIMELAPSE7. A Latin marker has to start the
// name and be followed by nothing or by a numeric character: INTVL and INTVL003 match, INTVLX1 and
// MY_TIMELAPSE do not. The Chinese markers may stand inside a longer name, as in "我的延時攝影".
INSTANTIATE_TEST_SUITE_P(Names, MarkedTable,
                         testing::Values(MarkedCase{"TIMELAPSE01", true}, MarkedCase{"Time_Lapse 7", true},
                                         MarkedCase{"INTVL003", true}, MarkedCase{"timelapse", true},
                                         MarkedCase{"Hyper-Lapse", true}, MarkedCase{"TIMELAPSES", false},
                                         MarkedCase{"MY_TIMELAPSE", false}, MarkedCase{"TL-2", false},
                                         MarkedCase{"INTVL", true}, MarkedCase{"INTVLX1", false}, MarkedCase{"", false},
                                         // Unicode white space (the ideographic space too) is removed.
                                         MarkedCase{"Time\u3000Lapse", true}, MarkedCase{"time\u00A0lapse_2", true},
                                         // Any character with a numeric value may follow, not only 0-9.
                                         MarkedCase{"TIMELAPSE\uFF17", true},  // full-width 7
                                         MarkedCase{"TIMELAPSE\u2460", true},  // circled 1
                                         MarkedCase{"TIMELAPSE\u4E03", true},  // 七
                                         MarkedCase{"TIMELAPSE\u00E9", false}, MarkedCase{"我的延時攝影", true},
                                         MarkedCase{"缩时_摄影", true},  // "_" removed before the test
                                         // Full upper case: the dotless ı and long ſ map to I and S.
                                         MarkedCase{"tımelapſe", true}));

TEST(Classification, ExtensionIsTheLastDottedPartLowerCased) {
  EXPECT_EQ(engine::lowercasedExtension("/a/B.JPG"), "jpg");
  EXPECT_EQ(engine::lowercasedExtension("/a/b.tar.GZ"), "gz");
  // The dot belongs to the folder a.d, and a dot in a folder name gives the file no extension.
  EXPECT_EQ(engine::lowercasedExtension("/a.d/README"), "");
  EXPECT_EQ(engine::lowercasedExtension("/a/name."), "");
  // A leading dot starts a hidden file's name and does not begin an extension.
  EXPECT_EQ(engine::lowercasedExtension("/a/.hidden"), "");
  // Ä has to become ä, so lower-casing cannot stop at ASCII.
  EXPECT_EQ(engine::lowercasedExtension("/a/B.ÄRW"), "ärw");
}

TEST(Classification, StillFormats) {
  EXPECT_EQ(engine::stillFormat("/x/A.NEF"), MediaCategory::raw);
  EXPECT_EQ(engine::stillFormat("/x/A.jpeg"), MediaCategory::jpg);
  EXPECT_EQ(engine::stillFormat("/x/A.TIFF"), MediaCategory::image);
  // No value means that the file is not a still, which differs from the category
  // MediaCategory::other.
  EXPECT_EQ(engine::stillFormat("/x/A.MP4"), std::nullopt);
  EXPECT_EQ(engine::stillFormat("/x/A.XMP"), std::nullopt);
}

TEST(Classification, ProxyMarkerOnFoldersOrStem) {
  // The marker is tested without regard to the extension, so an XML file passes here. category()
  // still leaves marked JPG and WAV files in their own categories.
  EXPECT_TRUE(engine::hasProxyMarker("/Volumes/CARD/PROXIES/A001.XML"));
  EXPECT_TRUE(engine::hasProxyMarker("/Volumes/CARD/LowRes/A001.MOV"));
  EXPECT_TRUE(engine::hasProxyMarker("/Volumes/CARD/SubClip/A001.MOV"));
  EXPECT_TRUE(engine::hasProxyMarker("/Volumes/CARD/A001_Proxy.MOV"));
  // On the stem the marker has to be the ending; the 1 after it breaks the match.
  EXPECT_FALSE(engine::hasProxyMarker("/Volumes/CARD/A001_proxy1.MOV"));
  // Folder names are compared whole: Sub and SubClip are markers, Subs is not.
  EXPECT_FALSE(engine::hasProxyMarker("/Volumes/CARD/Subs/A001.MOV"));
  EXPECT_FALSE(engine::hasProxyMarker("/Volumes/CARD/Sub"));  // the name itself is no folder
}

TEST(Classification, TimelapseMarkerOnFoldersOrStem) {
  EXPECT_TRUE(engine::hasTimelapseMarker("/Volumes/TIMELAPSE/x.jpg"));
  EXPECT_TRUE(engine::hasTimelapseMarker("/Volumes/CARD/INTVL_12.jpg"));
  EXPECT_FALSE(engine::hasTimelapseMarker("/Volumes/CARD/IMG.TIMELAPSE"));  // the extension is not the stem
}

TEST(Classification, SonyVideoThumbnailNeedsTheThreeFoldersInARow) {
  EXPECT_TRUE(engine::isSonyVideoThumbnail("/Volumes/CARD/PRIVATE/M4ROOT/THMBNL/C0001T01.JPG"));
  EXPECT_TRUE(engine::isSonyVideoThumbnail("/Volumes/CARD/private/m4root/thmbnl/C0001T01.jpeg"));
  // A relative path may begin directly with the first of the three folders.
  EXPECT_TRUE(engine::isSonyVideoThumbnail("PRIVATE/M4ROOT/THMBNL/C0001T01.JPG"));
  EXPECT_FALSE(engine::isSonyVideoThumbnail("/Volumes/CARD/PRIVATE/M4ROOT/THMBNL/C0001T01.PNG"));
  EXPECT_FALSE(engine::isSonyVideoThumbnail("/Volumes/CARD/PRIVATE/M4ROOT/CLIP/C0001.MP4"));
  // All three folders are there, but X breaks the row.
  EXPECT_FALSE(engine::isSonyVideoThumbnail("/Volumes/CARD/PRIVATE/X/M4ROOT/THMBNL/C0001T01.JPG"));
  EXPECT_FALSE(engine::isSonyVideoThumbnail("/Volumes/CARD/M4ROOT/THMBNL/C0001T01.JPG"));
  // THMBNL is the last component here and counts as the file name, which leaves only two folders.
  EXPECT_FALSE(engine::isSonyVideoThumbnail("/PRIVATE/M4ROOT/THMBNL"));
}

TEST(Classification, PanoramaPathKeepsEverythingBelowTheNearestPanoramaFolder) {
  EXPECT_EQ(engine::panoramaRelativePath("/Volumes/X/DCIM/PANORAMA/001_0042/PANO0001.JPG"),
            "全景序列/001_0042/PANO0001.JPG");
  // With two panorama folders the deeper one wins, so "a" drops out of the result.
  EXPECT_EQ(engine::panoramaRelativePath("/Volumes/X/PANORAMA/a/Panorama/PANO0001.JPG"), "全景序列/PANO0001.JPG");
  // The volume's own name counts as a folder too, which is why DCIM is kept.
  EXPECT_EQ(engine::panoramaRelativePath("/Volumes/PANORAMA/DCIM/P1.JPG"), "全景序列/DCIM/P1.JPG");
  EXPECT_EQ(engine::panoramaRelativePath("/Volumes/X/PANORAMAS/P1.JPG"), std::nullopt);
  // PANORAMA is the file name here, with no folder of that name above it.
  EXPECT_EQ(engine::panoramaRelativePath("/PANORAMA"), std::nullopt);
  EXPECT_EQ(engine::panoramaRelativePath("/"), std::nullopt);
}

TEST(Classification, RedClipFolder) {
  EXPECT_TRUE(engine::isInRedClipFolder("/Volumes/CARD/A001_C001.RDC/A001_C001_001.R3D"));
  // The .RDC folder may lie several levels above the file, and its letter case does not matter.
  EXPECT_TRUE(engine::isInRedClipFolder("/Volumes/CARD/a001.rdc/sub/x.rmd"));
  EXPECT_FALSE(engine::isInRedClipFolder("/Volumes/CARD/A001.RDC"));
  EXPECT_FALSE(engine::isInRedClipFolder("/Volumes/CARD/A001.RDCX/x.R3D"));
}

TEST(Classification, VideoExtensionsExcludeTheAlwaysProxyOnes) {
  EXPECT_TRUE(engine::isVideoExtension("m2ts"));
  EXPECT_TRUE(engine::isVideoExtension("nev"));
  EXPECT_FALSE(engine::isVideoExtension("lrv"));
  EXPECT_FALSE(engine::isVideoExtension("MP4"));  // callers pass the lower-cased extension
}

}  // namespace
