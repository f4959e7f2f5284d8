// A job notices whatever changes under it: the source while it is copied or before it is
// published, files added to the card, a destination disk swapped, a target touched or
// corrupted after it was proven. Each test acts from the progress callback at an exact phase.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <vector>

#include "EngineTexts.h"
#include "PipelineTestSupport.h"
#include "system/SystemError.h"

namespace {

using namespace PipelineTest;
namespace texts = StorrowCore::engine::texts;

class PipelineChange : public PipelineFixture {
 protected:
  void SetUp() override {
    TestSupport::writePatternFile(card / first, kSize, 1);
    TestSupport::writePatternFile(card / second, kSize, 2);
  }

  // Runs the job to both disks; `act` sees every snapshot.
  StorrowError failingRun(std::function<void(const CopyProgress&)> act) {
    log.onProgress = std::move(act);
    return errorOf([&] { runJob(configuration(), log); });
  }

  static constexpr std::int64_t kSize = 6 * MiB;
  const std::string first = "DCIM/A001.MOV";
  const std::string second = "DCIM/A002.MOV";
  const fs::path firstOnD1 = disk1 / "视频/A001.MOV";
  const fs::path firstOnD2 = disk2 / "视频/A001.MOV";
  RunLog log;
};

TEST_F(PipelineChange, SourceModifiedWhileCopiedStopsBeforeAnythingIsPublished) {
  int pieces = 0;
  const StorrowError error = failingRun([&](const CopyProgress& progress) {
    if (progress.phase == texts::phaseCopying && progress.currentFile == second && ++pieces == 2)
      flipByte(card / second, 10);  // the camera app rewrites the clip under us
  });
  EXPECT_EQ(error, StorrowError::changed((card / second).string()));
  EXPECT_TRUE(log.records.empty());
  EXPECT_FALSE(fs::exists(firstOnD1));
  EXPECT_FALSE(fs::exists(firstOnD2));
  EXPECT_TRUE(partialsBelow(dir.path()).empty());
}

TEST_F(PipelineChange, SourceChangedBeforeItsSecondPublicationKeepsTheFirst) {
  int checksumPhases = 0;
  const StorrowError error = failingRun([&](const CopyProgress& progress) {
    if (progress.phase == texts::phaseVerifyReadingSource && ++checksumPhases == 2) touch(card / first);
  });
  EXPECT_EQ(error, StorrowError::changed((card / first).string()));
  ASSERT_EQ(log.records.size(), 1u);
  EXPECT_EQ(log.records[0].destination, firstOnD1.string());
  EXPECT_TRUE(sameBytes(firstOnD1, card / first));
  EXPECT_FALSE(fs::exists(firstOnD2));
  EXPECT_TRUE(partialsBelow(dir.path()).empty());
}

TEST_F(PipelineChange, FileAddedToTheSourceFailsTheFinalSourceCheck) {
  const StorrowError error = failingRun([&](const CopyProgress& progress) {
    if (progress.phase == texts::phaseTargetStateCheck && !fs::exists(card / "DCIM/A003.MOV"))
      TestSupport::writeFile(card / "DCIM/A003.MOV", "late clip");
  });
  EXPECT_EQ(error, StorrowError::changed(card.string()));
  EXPECT_EQ(log.progress.back().phase, texts::phaseFinalSourceCheck);
  EXPECT_EQ(log.records.size(), 4u) << "targets proven before stay, with their records";
  EXPECT_TRUE(fs::exists(firstOnD2));
}

// Touches one source file right after the scan read its status, before the plan is made.
class TouchedAfterItsScanFileSystem : public TracingFileSystem {
 public:
  explicit TouchedAfterItsScanFileSystem(fs::path file) : file_(std::move(file)) {}
  int fstatAt(int directoryFd, const std::string& name, struct stat* status) override {
    const int result = TracingFileSystem::fstatAt(directoryFd, name, status);
    if (result == 0 && !touched && name == file_.filename().string()) {
      touched = true;
      touch(file_);
    }
    return result;
  }
  bool touched = false;

 private:
  const fs::path file_;
};

TEST_F(PipelineChange, SourceTouchedRightAfterTheScanReadItIsNotCopied) {
  TouchedAfterItsScanFileSystem touching(card / second);
  engine::ScopedFileSystem scoped(touching);
  const StorrowError error = failingRun({});
  ASSERT_TRUE(touching.touched);
  EXPECT_EQ(error, StorrowError::changed((card / second).string())) << "unchanged since the scan, not since the plan";
  EXPECT_FALSE(fs::exists(disk1 / "视频/A002.MOV"));
  EXPECT_FALSE(fs::exists(disk2 / "视频/A002.MOV"));
  EXPECT_TRUE(partialsBelow(dir.path()).empty());
}

TEST_F(PipelineChange, SourceFileTouchedAfterItsCopiesFailsTheFinalSourceCheck) {
  const StorrowError error = failingRun([&](const CopyProgress& progress) {
    if (progress.phase == texts::phaseFinalSourceCheck) touch(card / second);
  });
  EXPECT_EQ(error, StorrowError::changed(second)) << "the relative path names it";
}

TEST_F(PipelineChange, ReplacedDestinationDiskStopsTheJob) {
  const StorrowError error = failingRun([&](const CopyProgress& progress) {
    if (progress.phase == texts::phaseCopying && progress.copiedBytes > 0 && !fs::exists(dir / "D2.old")) {
      fs::rename(disk2, dir / "D2.old");  // another disk mounted at the same place
      fs::create_directory(disk2);
    }
  });
  EXPECT_EQ(error, StorrowError::changed(disk2.string()));
  EXPECT_TRUE(log.records.empty());
  EXPECT_TRUE(partialsBelow(dir.path()).empty());
}

// Between the copies of one file, or of two files into one folder, something on the way is
// swapped: the source file, the folder the temporaries go to, or the disk that holds it. What
// was looked up once and carried since must not hide it.
struct SwapCase {
  const char* name;
  int written;  // acts once this many copies were written to their temporaries
  std::function<void()> swap;
  StorrowError expected;
  std::size_t leftWithWhatMoved = 0;  // temporaries that went along with the moved folder or disk
};

TEST_F(PipelineChange, SwapBetweenCopiesIsFoundBeforeAnythingIsPublished) {
  const fs::path folder = disk1 / "视频";
  const fs::path moved = dir / "moved";
  const std::vector<SwapCase> cases = {
      {"the source replaced between its two copies", 1,
       [&] {
         TestSupport::writePatternFile(dir / "other.MOV", kSize, 9);
         fs::rename(dir / "other.MOV", card / first);
       },
       StorrowError::changed((card / first).string())},
      {"the folder swapped for a link to where it went", 2,
       [&] {
         fs::rename(folder, moved);
         fs::create_directory_symlink(moved, folder);
       },
       StorrowError::unsafePath(folder.string())},
      {"the folder swapped for another one", 2,
       [&] {
         fs::rename(folder, moved);
         fs::create_directory(folder);
       },
       // The first file's temporary went with the folder: its publication finds nothing.
       StorrowError::io(std::string(texts::exclusiveRenameFailedPrefix) + std::to_string(ENOENT) +
                        std::string(texts::exclusiveRenameFailedInfix) +
                        engine::systemErrorMessage((folder / "A001.MOV").string(), ENOENT)),
       1},
      {"the disk replaced by one with the same folder", 2,
       [&] {
         fs::rename(disk1, moved);
         fs::create_directories(folder);
       },
       StorrowError::changed(disk1.string()), 1},
  };
  for (const SwapCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (const fs::path& path : {disk1, disk2, moved}) fs::remove_all(path);
    fs::create_directories(disk1);
    fs::create_directories(disk2);
    TestSupport::writePatternFile(card / first, kSize, 1);
    int written = 0;
    log.onProgress = [&](const CopyProgress& progress) {
      if (progress.phase == texts::phaseWrittenAwaitingVerify && ++written == c.written) c.swap();
    };
    log.records.clear();
    const StorrowError error = errorOf([&] { runJob(configuration(), log); });
    EXPECT_EQ(error, c.expected) << error.errorDescription();
    EXPECT_TRUE(log.records.empty());
    // Every temporary the job's paths still reach is gone; what moved away keeps those written
    // before it went, and nothing after.
    EXPECT_TRUE(partialsBelow(disk1).empty());
    EXPECT_TRUE(partialsBelow(disk2).empty());
    EXPECT_EQ(fs::exists(moved) ? partialsBelow(moved).size() : 0, c.leftWithWhatMoved);
    EXPECT_TRUE(fs::is_symlink(folder) || fs::is_empty(folder)) << "nothing where the path leads now";
  }
}

// A disk replaced at the last snapshot before a copy takes its name there stops the job before
// the rename, in either mode: in SHA-256 mode that snapshot falls between the turn's first
// checks and its rename, in quick mode it ends the copy before.
TEST_F(PipelineChange, DiskReplacedAtTheLastSnapshotBeforeARenameStopsIt) {
  struct Case {
    const char* name;
    VerificationMode mode;
    std::string_view phase;
    int occurrence;  // of that phase for the first file: the one just before its copy to disk2
  };
  const Case cases[] = {
      {"sha256", VerificationMode::sha256, texts::phaseVerifyReadingSource, 2},
      {"quick", VerificationMode::quick, texts::phaseFileDone, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const fs::path& folder : {disk1, disk2, dir / "D2.old"}) fs::remove_all(folder);
    fs::create_directories(disk1);
    fs::create_directories(disk2);
    RunLog run;
    int seen = 0;
    run.onProgress = [&](const CopyProgress& progress) {
      if (progress.phase != c.phase || progress.currentFile != first || ++seen != c.occurrence) return;
      fs::rename(disk2, dir / "D2.old");  // another disk mounted at the same place
      fs::create_directory(disk2);
    };
    CopyConfiguration job = configuration();
    job.verify = c.mode;
    const StorrowError error = errorOf([&] { runJob(job, run); });
    EXPECT_EQ(error, StorrowError::changed(disk2.string()));
    ASSERT_EQ(run.records.size(), 1u);
    EXPECT_EQ(run.records[0].destination, firstOnD1.string());
    EXPECT_FALSE(fs::exists(dir / "D2.old/视频/A001.MOV"));
    EXPECT_TRUE(fs::is_empty(disk2));
    // The disk taken away keeps its temporaries, for a later run there to find.
    EXPECT_TRUE(partialsBelow(disk1).empty());
  }
}

TEST_F(PipelineChange, TargetTouchedAfterItsProofIsReadAgainAndPasses) {
  TracingFileSystem tracing;
  engine::ScopedFileSystem scoped(tracing);
  log.onProgress = [&](const CopyProgress& progress) {
    if (progress.phase == texts::phaseFileDone && progress.completedFiles == 1) touch(firstOnD1);
  };
  runJob(configuration(), log);
  EXPECT_EQ(log.records.size(), 4u);
  EXPECT_EQ(tracing.bytesReadFrom(firstOnD1), 2 * kSize) << "proven, then proven again in the final check";
  EXPECT_EQ(tracing.bytesReadFrom(firstOnD2), kSize) << "unchanged since its proof: not read again";
}

TEST_F(PipelineChange, TargetCorruptedRightAfterPublishingIsRemovedAndCopiedAgainNextRun) {
  bool flipped = false;
  const StorrowError error = failingRun([&](const CopyProgress& progress) {
    if (progress.phase == texts::phaseFinalTargetCheck && !flipped) {
      flipByte(firstOnD1, kSize - 1);  // the medium did not keep what was written
      flipped = true;
    }
  });
  EXPECT_EQ(error, StorrowError::targetChanged(firstOnD1.string(), std::string(texts::reasonHashMismatch)));
  EXPECT_FALSE(fs::exists(firstOnD1)) << "no corrupted copy under a trusted name";
  EXPECT_TRUE(log.records.empty());
  EXPECT_TRUE(partialsBelow(dir.path()).empty());

  RunLog again;
  runJob(configuration(), again);
  ASSERT_EQ(again.records.size(), 4u);
  EXPECT_EQ(again.records[0].destination, firstOnD1.string());
  EXPECT_EQ(again.records[0].action, CopyAction::copied);
  EXPECT_TRUE(sameBytes(firstOnD1, card / first));
}

TEST_F(PipelineChange, ForeignFileMovedOntoAPublishedNameIsLeftAlone) {
  const fs::path foreign = dir / "foreign.MOV";
  TestSupport::writePatternFile(foreign, kSize, 99);
  const StorrowError error = failingRun([&](const CopyProgress& progress) {
    if (progress.phase == texts::phaseFinalTargetCheck && fs::exists(foreign)) fs::rename(foreign, firstOnD1);
  });
  EXPECT_EQ(error, StorrowError::targetChanged(firstOnD1.string(), std::string(texts::reasonHashMismatch)));
  ASSERT_TRUE(fs::exists(firstOnD1)) << "not the file this job published: never removed";
  EXPECT_FALSE(sameBytes(firstOnD1, card / first));
}

TEST_F(PipelineChange, TargetCorruptedAfterItsProofFailsTheFinalCheckAndStays) {
  const StorrowError error = failingRun([&](const CopyProgress& progress) {
    if (progress.phase == texts::phaseTargetStateCheck && progress.currentFile == "A001.MOV" &&
        sameBytes(firstOnD1, card / first))
      flipByte(firstOnD1, 0);
  });
  EXPECT_EQ(error, StorrowError::targetChanged(firstOnD1.string(), std::string(texts::reasonHashMismatch)));
  EXPECT_TRUE(fs::exists(firstOnD1)) << "changed by someone else after it was proven: left for the user";
  EXPECT_EQ(log.records.size(), 4u);
}

}  // namespace
