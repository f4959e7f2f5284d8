// What a job checks before it writes anything, and how its plan turns into targets: scope,
// job folder, single-file sources, file-name templates, carried modification times.
#include <gtest/gtest.h>

#include "EngineTexts.h"
#include "PipelineTestSupport.h"
#include "pipeline/CopyPipeline.h"
#include "pipeline/IoBuffer.h"

namespace {

using namespace PipelineTest;
namespace texts = StorrowCore::engine::texts;

// Starts jobs from the fixture's configuration with a few settings changed, and checks either the
// error that stops them or the destinations in their records. The card begins with one clip, which
// by default lands in 视频/A001.MOV below the job folder, so a changed setting shows as a changed
// path. Refusals are caught by errorOf around a run with its own log, and several tests then check
// that disk1 is still empty.
class PipelineEntry : public PipelineFixture {
 protected:
  void SetUp() override { TestSupport::writePatternFile(card / clip, 1000, 3); }
  const std::string clip = "DCIM/100/A001.MOV";
};

TEST_F(PipelineEntry, SourceIsCheckedBeforeTheDestinations) {
  CopyConfiguration none = configuration();
  none.destinations.clear();
  EXPECT_EQ(errorOf([&] {
              RunLog log;
              runJob(none, log);
            }),
            StorrowError::invalidConfiguration(std::string(texts::noDestination)));
  // The destination list is still empty, so this job has two faults; getting the source's error
  // shows which one is looked at first.
  none.source = dir / "NO_CARD";
  EXPECT_EQ(errorOf([&] {
              RunLog log;
              runJob(none, log);
            }),
            StorrowError::io((dir / "NO_CARD").string() + "：No such file or directory"));
}

// Absolute paths, backslashes and "." or ".." pieces are refused, not normalised, even where the
// result would stay inside the disk, as with a/./b. The error carries the folder as it was given.
TEST_F(PipelineEntry, UnsafeJobFoldersAreRefused) {
  for (const std::string folder : {"/x", "a\\b", "a/./b", "a/../b", "..", "x/."}) {
    SCOPED_TRACE(folder);
    CopyConfiguration job = configuration();
    job.relativeFolder = folder;
    EXPECT_EQ(errorOf([&] {
                RunLog log;
                runJob(job, log);
              }),
              StorrowError::unsafePath(folder));
  }
  EXPECT_TRUE(fs::is_empty(disk1));
}

// A name longer than a Linux file system stores (255 bytes; 86 Chinese characters are 258)
// used to fail the job at its first file with "File name too long".
TEST_F(PipelineEntry, AJobFolderNameLongerThanAFileSystemHoldsIsRefusedBeforeAnythingIsWritten) {
  std::string longName;
  for (int i = 0; i < 86; ++i) longName += "婚";
  // The folder can come from the queue or from a template, and the limit has to hold for both. The
  // error names the long piece alone, not the path around it.
  for (bool templated : {false, true}) {
    SCOPED_TRACE(templated ? "rendered from the folder template" : "the queued folder");
    CopyConfiguration job = configuration({disk1});
    if (templated) {
      job.directoryTemplate = "{date}/{project}";
      job.templateValues = std::map<std::string, std::string>{{"project", longName}};
    } else {
      job.relativeFolder = "2024.05.01/" + longName + "/A";
    }
    EXPECT_EQ(errorOf([&] {
                RunLog log;
                runJob(job, log);
              }),
              StorrowError::invalidConfiguration(std::string(texts::folderNameTooLong) + longName));
    EXPECT_TRUE(fs::is_empty(disk1));
  }
  // 255 bytes fit.
  CopyConfiguration job = configuration({disk1});
  // 252 bytes are 84 whole characters of three bytes, so the cut splits none of them; three ASCII
  // letters bring the name to exactly 255.
  job.relativeFolder = longName.substr(0, 255 - 3) + "abc";
  RunLog log;
  runJob(job, log);
  ASSERT_EQ(log.records.size(), 1u);
  EXPECT_EQ(log.records[0].destination, (disk1 / job.relativeFolder / "视频/A001.MOV").string());
}

TEST_F(PipelineEntry, EmptyPiecesOfTheJobFolderAreDropped) {
  CopyConfiguration job = configuration({disk1});
  job.relativeFolder = "2024//Wedding/";
  RunLog log;
  runJob(job, log);
  ASSERT_EQ(log.records.size(), 1u);
  EXPECT_EQ(log.records[0].destination, (disk1 / "2024/Wedding/视频/A001.MOV").string());
}

TEST_F(PipelineEntry, FolderTemplateIsRenderedBeforeDestinationsAreChecked) {
  // Without values the template renders to nothing, and the empty path in the error belongs to
  // that result, not to the missing destination.
  CopyConfiguration job = configuration({dir / "missing"});
  job.directoryTemplate = "{project}/{camera}";
  EXPECT_EQ(errorOf([&] {
              RunLog log;
              runJob(job, log);
            }),
            StorrowError::unsafePath(""));
  job.destinations = {disk1};
  // {camera} still has no value, so its empty piece is dropped and "Wedding" remains. The template
  // also wins over relativeFolder.
  job.templateValues = std::map<std::string, std::string>{{"project", "Wedding"}};
  job.relativeFolder = "ignored";
  RunLog log;
  runJob(job, log);
  EXPECT_EQ(log.records.at(0).destination, (disk1 / "Wedding/视频/A001.MOV").string());
}

TEST_F(PipelineEntry, OverlappingFoldersAreRefusedWithTheLaterDestination) {
  // Made beforehand, like disk1/sub below, so that the overlap is what gets these destinations
  // refused and not their absence.
  fs::create_directories(card / "backup");
  const struct {
    std::vector<fs::path> destinations;
    fs::path refused;
  } cases[] = {
      {{disk1, card / "backup"}, card / "backup"},  // inside the source
      {{dir.path()}, dir.path()},                   // the source inside it
      {{disk1, disk2, disk1}, disk1},               // the same disk twice
      {{disk1, disk1 / "sub"}, disk1 / "sub"},      // one inside another, not yet existing below
  };
  fs::create_directories(disk1 / "sub");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.refused.string());
    EXPECT_EQ(errorOf([&] {
                RunLog log;
                runJob(configuration(c.destinations), log);
              }),
              StorrowError::unsafePath(c.refused.string()));
  }
  TestSupport::writeFile(dir / "file", "x");
  EXPECT_EQ(errorOf([&] {
              RunLog log;
              runJob(configuration({dir / "file"}), log);
            }),
            StorrowError::unsafePath((dir / "file").string()));
}

TEST_F(PipelineEntry, FilterThatLeavesNothingIsRefused) {
  CopyConfiguration job = configuration();
  job.filter = ScanOptions{};
  job.filter->categories = std::vector<MediaCategory>{MediaCategory::audio};
  EXPECT_EQ(errorOf([&] {
              RunLog log;
              runJob(job, log);
            }),
            StorrowError::invalidConfiguration(std::string(texts::nothingToCopy)));
}

// The manifest goes straight to runDirect because a scan of a real folder would not list one path
// twice.
TEST_F(PipelineEntry, DuplicatePathsInAManifestAreRefused) {
  CopyConfiguration job = configuration({disk1});
  const std::vector<MediaFile> manifest{{clip, 1000, MediaCategory::video}, {clip, 1000, MediaCategory::video}};
  engine::IoBuffer buffer;
  CopyControl control;
  EXPECT_EQ(errorOf([&] { engine::runDirect(job, manifest, {}, true, control, nullptr, nullptr, buffer); }),
            StorrowError::invalidConfiguration(std::string(texts::duplicatePlanPath)));
  EXPECT_TRUE(fs::is_empty(disk1));
}

// With mediaOnly off, the clip stays under DCIM/100 instead of moving to 视频, although categorize
// is on and keepParents is off.
TEST_F(PipelineEntry, WholeFolderScopeKeepsTheTreeWhateverTheFlagsSay) {
  CopyConfiguration job = configuration({disk1});
  job.mediaOnly = false;
  job.keepParents = false;
  job.categorize = true;
  TestSupport::writeFile(card / "DCIM/100/notes.txt", "notes");
  RunLog log;
  const CopyReport report = runJob(job, log);
  ASSERT_EQ(log.records.size(), 2u);
  EXPECT_EQ(log.records[0].destination, (disk1 / clip).string());
  EXPECT_EQ(log.records[1].destination, (disk1 / "DCIM/100/notes.txt").string());
  EXPECT_FALSE(report.configuration.keepParents) << "the report keeps the configuration as given";
}

TEST_F(PipelineEntry, SingleFileSourceUsesItsFolderAsRoot) {
  CopyConfiguration job = configuration({disk1});
  job.source = card / clip;
  RunLog log;
  runJob(job, log);
  ASSERT_EQ(log.records.size(), 1u);
  EXPECT_EQ(log.records[0].source, (card / clip).string());
  EXPECT_EQ(log.records[0].destination, (disk1 / "视频/A001.MOV").string());
  // Paths in the progress are relative to the root, here DCIM/100, so the folder part is gone.
  EXPECT_EQ(log.progress.front().currentFile, "A001.MOV");
}

TEST_F(PipelineEntry, CopiesCarryTheSourceModificationTime) {
  // The odd nanoseconds make a date rounded to seconds or microseconds fail.
  touch(card / clip, 1600000000, 987654321);
  RunLog log;
  runJob(configuration({disk1}), log);
  const struct stat copy = lstatOf(disk1 / "视频/A001.MOV");
  EXPECT_EQ(copy.st_mtim.tv_sec, 1600000000);
  EXPECT_EQ(copy.st_mtim.tv_nsec, 987654321);
}

// Numbers go to groups of files that share a base name, not to single files: IMG_0001.CR3 and its
// XMP both get 0002, so IMG_0002.CR3 gets 0003 where a count per file would give 0004. Separate
// numbers would part a photo from its companion.
TEST_F(PipelineEntry, FileNameTemplateSparesSequencesAndNumbersCompanionsAlike) {
  TestSupport::writePatternFile(card / "DCIM/100/IMG_0001.CR3", 300, 1);
  TestSupport::writeFile(card / "DCIM/100/IMG_0001.XMP", "<xmp/>");
  TestSupport::writePatternFile(card / "DCIM/100/IMG_0002.CR3", 300, 2);
  TestSupport::writePatternFile(card / "DCIM/TIMELAPSE_01/G0001.JPG", 300, 4);
  CopyConfiguration job = configuration({disk1});
  job.mediaOnly = false;
  job.filenameTemplate = "{original}_{sequence}";
  RunLog log;
  runJob(job, log);
  std::map<std::string, std::string> targets;  // source name -> target relative to the disk
  for (const CopyRecord& record : log.records)
    targets[fs::path(record.source).filename().string()] = fs::relative(record.destination, disk1).string();
  // Plan order: A001.MOV, IMG_0001.CR3, IMG_0001.XMP, IMG_0002.CR3, G0001.JPG.
  EXPECT_EQ(targets["A001.MOV"], "DCIM/100/A001_0001.MOV");
  // Raw photos go below RAW even in this scope, with their card path kept underneath, and the XMP
  // follows its photo there.
  EXPECT_EQ(targets["IMG_0001.CR3"], "RAW/DCIM/100/IMG_0001_0002.CR3");
  EXPECT_EQ(targets["IMG_0001.XMP"], "RAW/DCIM/100/IMG_0001_0002.XMP");
  EXPECT_EQ(targets["IMG_0002.CR3"], "RAW/DCIM/100/IMG_0002_0003.CR3");
  // The frame keeps its name despite the template, since a sequence depends on its numbering.
  EXPECT_EQ(targets["G0001.JPG"], "延时摄影图片序列/DCIM/TIMELAPSE_01/JPG/G0001.JPG");
}

}  // namespace
