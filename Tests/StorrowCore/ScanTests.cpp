/*
 * Runs the engine's scan over small card trees built on the real disk and compares the files it
 * lists, their order, sizes and categories, or the error it throws. The fixture writes the tree
 * and hands its path to StorrowEngine::scan, and its helpers reduce the result to paths or catch
 * the error. Where a real disk cannot fail on demand, a test puts a subclass of the engine's file
 * system in place for its own duration, which fails a chosen call or cancels in the middle of the
 * walk. Each test has a temporary folder of its own, so they share no state and can run in any
 * order.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "EnginePrinters.h"
#include "StorrowCore/StorrowEngine.h"
#include "TempDir.h"
#include "system/FileSystem.h"

using StorrowCore::CopyControl;
using StorrowCore::Date;
using StorrowCore::MediaCategory;
using StorrowCore::MediaFile;
using StorrowCore::ScanOptions;
using StorrowCore::ScanResult;
using StorrowCore::StorrowEngine;
using StorrowCore::StorrowError;
using TestSupport::TempDir;
using TestSupport::writeFile;
namespace engine = StorrowCore::engine;
namespace fs = std::filesystem;

namespace {

// The POSIX file system with one call made to fail, or to run a hook, on command.
class InjectingFileSystem : public engine::FileSystem {
 public:
  std::string failOpenAt;  // folder name whose openAt fails with EACCES
  std::string failStatAt;  // entry name whose fstatAt fails with EIO
  // Called inside fstatAt before the status is read, so a test can change something, such as a
  // cancel token, at a known point of the walk.
  std::function<void()> onStatAt;
  // Counts each fstatAt call, including those made to fail, so it shows how many entries the walk
  // looked at.
  int statCalls = 0;

  int openAt(int directoryFd, const std::string& name, engine::OpenFor how) override {
    if (name == failOpenAt) {
      // errno has to be set before returning -1, as a failed system call leaves it: the tests
      // expect its text at the end of the error message.
      errno = EACCES;
      return -1;
    }
    return FileSystem::openAt(directoryFd, name, how);
  }

  int fstatAt(int directoryFd, const std::string& name, struct stat* status) override {
    ++statCalls;
    // The hook runs after the count and before the injected failure, so it also runs for an entry
    // that is about to fail.
    if (onStatAt) onStatAt();
    if (name == failStatAt) {
      errno = EIO;
      return -1;
    }
    return FileSystem::fstatAt(directoryFd, name, status);
  }
};

// Builds the card below a temporary folder. The card folder does not exist until the first file()
// call creates it with its parents, so a test that writes no file must create it itself.
class Scan : public testing::Test {
 protected:
  fs::path card() const { return temp.path() / "CARD"; }
  // The default content is one byte long, which is where the size 1 in the expected tables comes
  // from.
  void file(const std::string& relativePath, std::string_view content = "x") const {
    writeFile(card() / relativePath, content);
  }
  ScanResult scan(bool mediaOnly = false, const std::optional<ScanOptions>& options = std::nullopt) const {
    return scanOf(card(), mediaOnly, options);
  }
  static ScanResult scanOf(const fs::path& source, bool mediaOnly = false,
                           const std::optional<ScanOptions>& options = std::nullopt) {
    // A fresh token that nobody cancels; tests about cancelling call StorrowEngine::scan directly
    // with a token of their own.
    CopyControl control;
    return StorrowEngine::scan(source, mediaOnly, options, control);
  }
  // Keeps the order of the scan, so comparing with a list checks the sorting as well as the
  // selection.
  static std::vector<std::string> paths(const ScanResult& result) {
    std::vector<std::string> out;
    for (const auto& f : result.files) out.push_back(f.relativePath);
    return out;
  }
  // The error a call throws (fails the test when it throws none).
  static StorrowError errorOf(const std::function<void()>& call) {
    try {
      call();
    } catch (const StorrowError& error) {
      return error;
    }
    // Records the failure without ending the test, so a value must still be returned; the
    // placeholder error below serves only for that.
    ADD_FAILURE() << "no StorrowError thrown";
    return StorrowError::io("none");
  }

  TempDir temp;
};

TEST_F(Scan, ListsEveryFileClassifiedInFinderOrder) {
  file("DCIM/100MSDCF/DSC0001.JPG", "jpg-bytes");
  file("DCIM/100MSDCF/DSC0001.ARW", "0123456789");
  file("DCIM/PANORAMA/100/P0001.JPG");
  file("DCIM/TimeLapse_03/IMG_0001.JPG");
  file("PRIVATE/M4ROOT/CLIP/C0001M01.XML", "<xml/>");
  file("PRIVATE/M4ROOT/CLIP/C0001.MP4", "");
  file("PRIVATE/M4ROOT/THMBNL/C0001T01.JPG");  // a camera thumbnail: never listed
  file("PRIVATE/M4ROOT/THMBNL/C0001.PNG");
  file("Proxy/A001.MOV");
  file("GL010001.LRV");
  file("ZOOM0001.WAV");
  file("readme.txt");

  // Twelve files are written and eleven expected, in an order unlike the one they were created in.
  // Folder marks win over the extension: P0001.JPG below PANORAMA is a panorama, not a jpg. The
  // empty MP4 stays in the list with size 0, and readme.txt comes before ZOOM0001.WAV because case
  // is ignored.
  const std::vector<MediaFile> expected{
      {"DCIM/100MSDCF/DSC0001.ARW", 10, MediaCategory::raw},
      {"DCIM/100MSDCF/DSC0001.JPG", 9, MediaCategory::jpg},
      {"DCIM/PANORAMA/100/P0001.JPG", 1, MediaCategory::panorama},
      {"DCIM/TimeLapse_03/IMG_0001.JPG", 1, MediaCategory::timelapse},
      {"GL010001.LRV", 1, MediaCategory::proxy},
      {"PRIVATE/M4ROOT/CLIP/C0001.MP4", 0, MediaCategory::video},
      {"PRIVATE/M4ROOT/CLIP/C0001M01.XML", 6, MediaCategory::sidecar},
      {"PRIVATE/M4ROOT/THMBNL/C0001.PNG", 1, MediaCategory::image},
      {"Proxy/A001.MOV", 1, MediaCategory::proxy},
      {"readme.txt", 1, MediaCategory::other},
      {"ZOOM0001.WAV", 1, MediaCategory::audio},
  };
  EXPECT_EQ(scan().files, expected);
}

TEST_F(Scan, FoldersAboveTheSourceCountForClassification) {
  // The mark is in the name of the source folder itself, which the relative paths no longer show.
  // It turns the ARW into timelapse, while the MP4 stays a video.
  const fs::path source = temp.path() / "TIMELAPSE1";
  writeFile(source / "DCIM/100/IMG_0001.ARW", "x");
  writeFile(source / "DCIM/100/C0001.MP4", "x");
  EXPECT_EQ(scanOf(source).files, (std::vector<MediaFile>{{"DCIM/100/C0001.MP4", 1, MediaCategory::video},
                                                          {"DCIM/100/IMG_0001.ARW", 1, MediaCategory::timelapse}}));
}

// The walk settles each folder's marks once for the files in it: every file must still get
// the category its whole path gives, however deep its marking folder is and whichever folder
// the walk left just before.
TEST_F(Scan, EachFolderClassifiesItsFilesAsTheirWholePathsDo) {
  const std::vector<std::string> files{
      "A001.MOV",
      "Proxy/A001.MOV",
      "Proxy/deeper/A002.MOV",
      "Proxy/deeper/A002.XML",
      "CLIPS/A001.MOV",
      "DCIM/PANORAMA/001/P1.JPG",
      "DCIM/PANORAMA/P2.JPG",
      "DCIM/100/P3.JPG",
      "DCIM/INTVL_2/IMG_1.ARW",
      "DCIM/INTVL_2/sub/IMG_2.JPG",
      "DCIM/延时摄影/IMG_3.HEIC",
      "DCIM/IMG_4.JPG",
      "PRIVATE/M4ROOT/THMBNL/sub/C0001T01.JPG",
      "PRIVATE/M4ROOT/THMBNL/C0001T01.PNG",
      "PRIVATE/M4ROOT/CLIP/C0001T01.JPG",
      "MISC/TIMELAPSE.jpg",
  };
  // Each path is one byte long in content and differs only in its folders and name, so a wrong
  // category can only come from how the walk applied the folder marks.
  for (const std::string& path : files) file(path);
  std::vector<std::string> listed;
  for (const MediaFile& scanned : scan().files) {
    listed.push_back(scanned.relativePath);
    // The public category() call, given the whole path, is the reference here, so the list above
    // needs no category table of its own.
    EXPECT_EQ(scanned.category, StorrowEngine::category(card() / scanned.relativePath)) << scanned.relativePath;
  }
  // Only the JPG below PRIVATE/M4ROOT/THMBNL (one folder further down) is left out, as a
  // camera thumbnail; the PNG there and the JPG of another folder stay.
  EXPECT_EQ(listed.size(), files.size() - 1);
  // The size check alone would also pass if some other file had been dropped, so the missing one
  // is named.
  EXPECT_EQ(std::count(listed.begin(), listed.end(), "PRIVATE/M4ROOT/THMBNL/sub/C0001T01.JPG"), 0);
}

TEST_F(Scan, LeavesOutHiddenNeverScannedLinkedAndSpecialEntries) {
  file("keep.jpg");
  file(".hidden.jpg");
  file(".Trashes/501/old.jpg");
  file("lost+found/a.jpg");
  // This must be a folder apart from the one above, so the test needs a file system that tells
  // upper from lower case. Its file is expected in the result: the skipped name is matched
  // exactly.
  file("LOST+FOUND/b.jpg");
  file("$RECYCLE.BIN/c.jpg");
  file("System Volume Information/d.jpg");
  file("system volume information/e.jpg");  // only the exact name is skipped
  // Lies outside the card, so it could only show up as linked/f.jpg if the scan followed the
  // folder link.
  writeFile(temp.path() / "outside/f.jpg", "x");
  fs::create_directory_symlink(temp.path() / "outside", card() / "linked");
  fs::create_symlink(card() / "keep.jpg", card() / "link.jpg");
  // A link to nothing must be passed over quietly; an attempt to follow it would fail with a
  // missing file.
  fs::create_symlink(card() / "missing.jpg", card() / "dangling.jpg");
  ASSERT_EQ(mkfifo((card() / "pipe.jpg").c_str(), 0600), 0);

  EXPECT_EQ(paths(scan()),
            (std::vector<std::string>{"keep.jpg", "LOST+FOUND/b.jpg", "system volume information/e.jpg"}));
}

TEST_F(Scan, SortsDigitRunsByValueAndLettersWithoutCase) {
  // Plain byte order would put file10 before file9, folder 100 before 99, and b.jpg after DCIM. By
  // value 9 comes before 10 and 99 before 100, in folder names as in file names.
  for (const char* name : {"file10.jpg", "b.jpg", "file9.jpg", "A.jpg", "DCIM/100/x.jpg", "DCIM/99/x.jpg"}) file(name);
  EXPECT_EQ(paths(scan()),
            (std::vector<std::string>{"A.jpg", "b.jpg", "DCIM/99/x.jpg", "DCIM/100/x.jpg", "file9.jpg", "file10.jpg"}));
}

TEST_F(Scan, MediaOnlyDropsSidecarsAndOtherFiles) {
  file("CLIP/C0001.MP4");
  file("CLIP/C0001M01.XML");
  file("notes.txt");
  EXPECT_EQ(paths(scan(true)), (std::vector<std::string>{"CLIP/C0001.MP4"}));
  EXPECT_EQ(paths(scan(false)), (std::vector<std::string>{"CLIP/C0001.MP4", "CLIP/C0001M01.XML", "notes.txt"}));
}

TEST_F(Scan, ExcludingProxiesDropsTheClipDescriptionsBesideThem) {
  file("XDROOT/Clip/C0001.MP4");
  file("XDROOT/Clip/C0001M01.XML");
  file("XDROOT/Sub/C0001S03.MP4");
  file("XDROOT/Sub/C0001M01.XML");
  file("DCIM/GL010001.LRV");

  ScanOptions options;
  options.excludeVideoProxies = true;
  // The XML in Sub goes with the proxy S03 clip beside it, while the XML of the same name in Clip
  // stays because its neighbour is the full clip.
  EXPECT_EQ(paths(scan(false, options)),
            (std::vector<std::string>{"XDROOT/Clip/C0001.MP4", "XDROOT/Clip/C0001M01.XML"}));

  const ScanResult unfiltered = scan();
  ASSERT_EQ(unfiltered.files.size(), 5u);
  // Without the option the description in Sub is listed as an ordinary sidecar, so the exclusion
  // does not rest on its category. Index 3 follows from the order: the LRV, the two files in Clip,
  // then this XML before C0001S03.MP4.
  EXPECT_EQ(unfiltered.files[3], (MediaFile{"XDROOT/Sub/C0001M01.XML", 1, MediaCategory::sidecar}));
}

TEST_F(Scan, FilterByCategoryAndExtension) {
  file("A.ARW");
  file("A.JPG");
  file("B.jpeg");
  file("C.MP4");

  ScanOptions categories;
  categories.categories = std::vector<MediaCategory>{MediaCategory::raw, MediaCategory::video};
  EXPECT_EQ(paths(scan(false, categories)), (std::vector<std::string>{"A.ARW", "C.MP4"}));

  ScanOptions extensions;
  // The spaces and the leading dot around the extension are ignored, but jpeg remains a different
  // extension from jpg, so B.jpeg is left out.
  extensions.extensions = std::vector<std::string>{" .JPG "};
  EXPECT_EQ(paths(scan(false, extensions)), (std::vector<std::string>{"A.JPG"}));

  ScanOptions nothing;
  // A list that is set but empty lets no category through; leaving the option unset is what means
  // no restriction.
  nothing.categories = std::vector<MediaCategory>{};
  EXPECT_TRUE(scan(false, nothing).files.empty());
}

TEST_F(Scan, CountsWhatTheFilterLeavesOutOfTheScope) {
  // What a filter leaves out is the difference between the scope's scan without it and with it:
  // files out of scope (media only), hidden files and camera thumbnails are not counted.
  file("DCIM/A.ARW");
  file("DCIM/A.JPG");
  file("DCIM/.hidden.JPG");
  file("CLIP/C0001.MP4");
  file("XDROOT/Sub/C0001S03.MP4");
  file("XDROOT/Sub/C0001M01.XML");
  file("notes.txt");
  file("PRIVATE/M4ROOT/THMBNL/C0001T01.JPG");
  ScanOptions stills;
  stills.categories = std::vector<MediaCategory>{MediaCategory::raw, MediaCategory::jpg};
  ScanOptions jpg;
  jpg.extensions = std::vector<std::string>{"jpg"};
  ScanOptions noProxies;
  noProxies.excludeVideoProxies = true;
  struct Case {
    const char* name;
    bool mediaOnly;
    std::optional<ScanOptions> options;
  };
  for (const Case& c :
       {Case{"no filter", false, std::nullopt}, Case{"stills", false, stills}, Case{"stills, media only", true, stills},
        Case{"extension", false, jpg}, Case{"extension, media only", true, jpg}, Case{"no proxies", false, noProxies},
        Case{"no proxies, media only", true, noProxies}}) {
    SCOPED_TRACE(c.name);
    // The scan to compare with uses the same mediaOnly value, so files already out of scope cancel
    // out. With no proxies and mediaOnly off, six files are in scope and four are kept, giving a
    // filteredOut of 2: the S03 clip and its XML.
    const ScanResult whole = scan(c.mediaOnly);
    const ScanResult kept = scan(c.mediaOnly, c.options);
    EXPECT_EQ(whole.filteredOut, 0);
    EXPECT_EQ(kept.filteredOut, whole.count() - kept.count());
  }
  EXPECT_EQ(scan(false, stills).filteredOut, 4);  // the video, its proxy, the clip description, the notes
  // A source that is a single file counts too: the ARW fails the jpg filter and is the one file
  // left out.
  EXPECT_EQ(scanOf(card() / "DCIM/A.ARW", false, jpg).filteredOut, 1);
}

TEST_F(Scan, ModificationBoundsAreInclusiveToTheNanosecond) {
  file("A.JPG");
  const auto written = std::chrono::file_clock::from_sys(std::chrono::sys_seconds{std::chrono::seconds{1700000000}} +
                                                         std::chrono::nanoseconds{123456789});
  fs::last_write_time(card() / "A.JPG", written);
  struct stat status {};
  ASSERT_EQ(::stat((card() / "A.JPG").c_str(), &status), 0);
  // On a file system with coarser times the one-nanosecond steps below would prove nothing, so the
  // test stops here.
  ASSERT_EQ(status.st_mtim.tv_nsec, 123456789) << "the file system keeps no nanoseconds";
  // The bounds are built from the time the disk reports, not from the value written, so they start
  // from exactly what a scan can see.
  const Date modified = StorrowCore::dateFromTimespec(status.st_mtim.tv_sec, status.st_mtim.tv_nsec);
  const auto oneNanosecond = std::chrono::nanoseconds{1};

  auto listed = [&](std::optional<Date> after, std::optional<Date> before) {
    ScanOptions options;
    options.modifiedAfter = after;
    options.modifiedBefore = before;
    return scan(false, options).files.size() == 1;
  };
  // Both bounds equal the file's own time, so it is listed only if each end is inclusive. The next
  // two checks move one bound a single nanosecond past it, and the file drops out.
  EXPECT_TRUE(listed(modified, modified));
  EXPECT_FALSE(listed(modified + oneNanosecond, std::nullopt));
  EXPECT_FALSE(listed(std::nullopt, modified - oneNanosecond));
  EXPECT_TRUE(listed(modified - oneNanosecond, modified + oneNanosecond));
}

TEST_F(Scan, SingleFileSourceGivesItsBareName) {
  file("DCIM/100/C0001.MP4", "12345");
  file("DCIM/100/notes.txt");
  file("PRIVATE/M4ROOT/THMBNL/C0001T01.JPG");
  // The path is just the file name, without DCIM/100. The scope, the filter and the thumbnail rule
  // still apply to a single file, and one they leave out gives an empty list, not an error.
  EXPECT_EQ(scanOf(card() / "DCIM/100/C0001.MP4").files,
            (std::vector<MediaFile>{{"C0001.MP4", 5, MediaCategory::video}}));
  EXPECT_TRUE(scanOf(card() / "DCIM/100/notes.txt", true).files.empty());
  ScanOptions stills;
  stills.extensions = std::vector<std::string>{"jpg"};
  EXPECT_TRUE(scanOf(card() / "DCIM/100/C0001.MP4", false, stills).files.empty());
  EXPECT_TRUE(scanOf(card() / "PRIVATE/M4ROOT/THMBNL/C0001T01.JPG").files.empty());
}

TEST_F(Scan, RefusesSourcesThatAreNotPlainFilesOrFolders) {
  file("real/A.JPG");
  fs::create_directory_symlink(card() / "real", card() / "link");
  ASSERT_EQ(mkfifo((card() / "pipe").c_str(), 0600), 0);

  const StorrowError linked = errorOf([&] { scanOf(card() / "link"); });
  EXPECT_EQ(linked, StorrowError::unsafePath((card() / "link").string()));
  // The link sits in the middle of the path this time, and the error names the link, not the file
  // asked for.
  const StorrowError below = errorOf([&] { scanOf(card() / "link/A.JPG"); });
  EXPECT_EQ(below, StorrowError::unsafePath((card() / "link").string()));
  const StorrowError pipe = errorOf([&] { scanOf(card() / "pipe"); });
  EXPECT_EQ(pipe, StorrowError::unsafePath((card() / "pipe").string()));
  const StorrowError missing = errorOf([&] { scanOf(card() / "gone"); });
  // A missing source is an io error carrying the system's text, unlike a link or a pipe, which
  // exists but is refused as unsafe.
  EXPECT_EQ(missing, StorrowError::io((card() / "gone").string() + "：No such file or directory"));
  const StorrowError relative = errorOf([&] { scanOf("CARD"); });
  EXPECT_EQ(relative.kind(), StorrowError::Kind::unsafePath);
}

TEST_F(Scan, UnreadableSubFolderFailsTheWholeScan) {
  file("A.JPG");
  file("DCIM/locked/B.JPG");
  file("Z.JPG");
  fs::permissions(card() / "DCIM/locked", fs::perms::none);
  // A privileged user can read the folder in spite of its permissions, so no error would come and
  // the test is skipped.
  if (::access((card() / "DCIM/locked").c_str(), R_OK) == 0)
    GTEST_SKIP() << "running with privileges that read any folder; the injected failure below covers this";
  const StorrowError error = errorOf([&] { scan(); });
  // Although A.JPG and Z.JPG are readable, no partial list is given: a scan that silently missed a
  // folder would look like a complete one.
  EXPECT_EQ(error, StorrowError::io((card() / "DCIM/locked").string() + "：Permission denied"));
}

TEST_F(Scan, FolderThatCannotBeOpenedFailsTheWholeScan) {
  file("A.JPG");
  file("DCIM/locked/B.JPG");
  file("Z.JPG");
  // Declared before the scope that refers to it, so it is destroyed after that scope has ended.
  InjectingFileSystem injecting;
  injecting.failOpenAt = "locked";
  engine::ScopedFileSystem scoped(injecting);
  const StorrowError error = errorOf([&] { scan(); });
  EXPECT_EQ(error, StorrowError::io((card() / "DCIM/locked").string() + "：Permission denied"));
}

TEST_F(Scan, EntryWhoseStatusCannotBeReadFailsTheScan) {
  file("DCIM/A.JPG");
  file("DCIM/B.JPG");
  InjectingFileSystem injecting;
  injecting.failStatAt = "B.JPG";
  engine::ScopedFileSystem scoped(injecting);
  const StorrowError error = errorOf([&] { scan(); });
  // The failure is injected by bare name, yet the error must give the full path of the entry.
  EXPECT_EQ(error, StorrowError::io((card() / "DCIM/B.JPG").string() + "：Input/output error"));
}

TEST_F(Scan, CancelledTokenStopsAtTheFirstEntry) {
  file("A.JPG");
  CopyControl control;
  control.cancel();
  const StorrowError error = errorOf([&] { StorrowEngine::scan(card(), false, std::nullopt, control); });
  EXPECT_TRUE(error.isCancelled());
}

// Folders and skipped entries are check points too: with nothing but those after the first
// entry, the scan must still stop there.
TEST_F(Scan, CancelTakesEffectAtTheNextEntryEvenWhenItIsNoFile) {
  fs::create_directories(card() / "D1");
  fs::create_directories(card() / "D2/D3");
  fs::create_directories(card() / "lost+found");
  fs::create_directory_symlink(card() / "D1", card() / "L");
  CopyControl control;
  InjectingFileSystem injecting;
  // The token is cancelled while the first entry is being examined. The card holds only folders
  // and a link, so whichever entry the disk returns first, no plain file can be what stops the
  // scan.
  injecting.onStatAt = [&] { control.cancel(); };
  engine::ScopedFileSystem scoped(injecting);
  const StorrowError error = errorOf([&] { StorrowEngine::scan(card(), false, std::nullopt, control); });
  EXPECT_TRUE(error.isCancelled());
  // One call means the scan did not look at a second entry after the cancel.
  EXPECT_EQ(injecting.statCalls, 1);
}

TEST_F(Scan, NamesThatAreNotUtf8AreRefusedNotSkipped) {
  file("A.JPG");
  file("bad\xFF.jpg");
  const StorrowError error = errorOf([&] { scan(); });
  // The byte FF cannot occur in UTF-8, so the message shows the replacement character in its place
  // and stays valid text itself.
  EXPECT_EQ(error, StorrowError::unsafePath((card() / "bad\uFFFD.jpg").string()));
  // Classifying works on the raw name and does not refuse it; only the scan does.
  EXPECT_TRUE(StorrowCore::StorrowEngine::category(card() / "bad\xFF.jpg") == MediaCategory::jpg);
}

TEST_F(Scan, FoldersThatAreNotUtf8AreRefusedAndSourcesToo) {
  file("DCIM/\xC3\x28/A.JPG");  // a truncated two-byte sequence
  const StorrowError folder = errorOf([&] { scan(); });
  // C3 must be followed by a continuation byte, and 28 is a plain opening bracket. Only the C3 is
  // replaced, so the bracket survives in the message.
  EXPECT_EQ(folder, StorrowError::unsafePath((card() / "DCIM/\uFFFD(").string()));
  const StorrowError source = errorOf([&] { scanOf(card() / "DCIM/\xC3\x28"); });
  EXPECT_EQ(source, StorrowError::unsafePath((card() / "DCIM/\uFFFD(").string()));
}

TEST_F(Scan, HiddenAndSkippedEntriesMayHaveAnyName) {
  file("A.JPG");
  // The bad byte is in the name of a hidden folder, which the walk never enters. Together with the
  // pipe and the link below, it shows that only entries that would count are refused for their
  // names.
  file(".\xFF/B.JPG");
  ASSERT_EQ(mkfifo((card() / "pipe\xFF").c_str(), 0600), 0);
  fs::create_symlink(card() / "A.JPG", card() / "link\xFF.jpg");
  EXPECT_EQ(paths(scan()), (std::vector<std::string>{"A.JPG"}));
}

TEST_F(Scan, EmptyFolderGivesAnEmptyList) {
  // Without this the source would be missing, which is an error, not an empty list.
  fs::create_directories(card());
  EXPECT_TRUE(scan().files.empty());
}

}  // namespace
