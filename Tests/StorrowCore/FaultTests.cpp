// Faults the other pipeline tests leave out: compatible publishing that fails halfway, links and
// strangers planted in the destination tree at the exact step between publishing and its checks,
// and a source that rots between its copy and its checksum. After each, the destinations must
// hold only whole copies with their records and no temporary.
#include <gtest/gtest.h>
#include <unistd.h>

#include "EngineTexts.h"
#include "FaultInvariants.h"
#include "PipelineTestSupport.h"

namespace {

using namespace PipelineTest;
namespace texts = StorrowCore::engine::texts;

class Fault : public PipelineFixture {
 protected:
  void SetUp() override {
    TestSupport::writePatternFile(card / "DCIM/A001.MOV", kSize, 1);
    TestSupport::writePatternFile(card / "DCIM/A002.MOV", kSize, 2);
  }
  StorrowError failingRun(std::function<void(const CopyProgress&)> act) {
    log.onProgress = std::move(act);
    return errorOf([&] { runJob(configuration(), log); });
  }

  static constexpr std::int64_t kSize = 6 * MiB;
  const fs::path firstOnD1 = disk1 / "视频/A001.MOV";
  RunLog log;
};

// Compatible publishing (no no-replace rename) copies the temporary into an exclusively
// created target; here the disk gives out partway through that copy.
class HalfwayPublishFileSystem : public TracingFileSystem {
 public:
  int open(const std::string& path, engine::OpenFor how) override {
    int fd = TracingFileSystem::open(path, how);
    const std::string name = fs::path(path).filename().string();
    if (fd >= 0 && how == engine::OpenFor::createExclusive && !name.starts_with(".Fennoway-")) {
      target = path;
      targetFd = fd;
    }
    return fd;
  }
  long write(int fd, const void* buffer, std::size_t length) override {
    if (fd == targetFd && targetFd >= 0) {
      if (written >= limit) {
        errno = ENOSPC;
        return -1;
      }
      length = std::min<std::size_t>(length, static_cast<std::size_t>(limit - written));
      long done = FileSystem::write(fd, buffer, length);
      if (done > 0) written += done;
      return done;
    }
    return FileSystem::write(fd, buffer, length);
  }
  int close(int fd) override {
    if (fd == targetFd) targetFd = -1;
    return TracingFileSystem::close(fd);
  }

  std::int64_t limit = 5 * MiB;  // the first 4 MiB piece arrives, the second does not
  std::int64_t written = 0;
  int targetFd = -1;
  std::string target;
};

TEST_F(Fault, CompatiblePublishingThatFailsHalfwayLeavesNoPartialTarget) {
  HalfwayPublishFileSystem halfway;
  halfway.renameNoReplaceErrno = EINVAL;
  engine::ScopedFileSystem scoped(halfway);
  const StorrowError error = failingRun({});
  ASSERT_EQ(halfway.target, firstOnD1.string()) << "the first publication met the fault";
  EXPECT_EQ(error, StorrowError::io(firstOnD1.string() + "：No space left on device"));
  EXPECT_TRUE(log.sawPhase(std::string(texts::phaseCompatiblePublish)));
  EXPECT_FALSE(fs::exists(fs::symlink_status(firstOnD1))) << "no half-written file under the target's name";
  EXPECT_TRUE(log.records.empty());
  expectSoundDestinations({disk1, disk2}, log.records);
}

// What an attacker (or a confused program) puts in place of a published target.
enum class Planted { symbolicLink, hardLink };

struct PlantCase {
  const char* name;
  std::string_view phase;  // planted when this phase starts for A001.MOV on D1
  Planted planted;
  std::string_view reason = {};  // of the targetChanged a planted hard link gives
};

void PrintTo(const PlantCase& c, std::ostream* out) { *out << c.name; }

class FaultPlantedTarget : public Fault, public ::testing::WithParamInterface<PlantCase> {};

TEST_P(FaultPlantedTarget, FailsAndNeverWritesThroughIt) {
  const PlantCase& c = GetParam();
  const fs::path victim = dir / "victim.MOV";
  TestSupport::writePatternFile(victim, kSize, 77);  // same size: only the content tells
  const std::string before = TestSupport::readFile(victim);
  bool planted = false;
  const StorrowError error = failingRun([&](const CopyProgress& progress) {
    const bool forFirst = progress.currentFile == "DCIM/A001.MOV" || progress.currentFile == "A001.MOV";
    if (planted || progress.phase != c.phase || !forFirst || !fs::exists(firstOnD1)) return;
    fs::remove(firstOnD1);
    if (c.planted == Planted::symbolicLink)
      fs::create_symlink(victim, firstOnD1);
    else
      fs::create_hard_link(victim, firstOnD1);
    planted = true;
  });
  ASSERT_TRUE(planted);
  if (c.planted == Planted::symbolicLink)
    EXPECT_EQ(error, StorrowError::unsafePath(firstOnD1.string())) << error.errorDescription();
  else
    EXPECT_EQ(error, StorrowError::targetChanged(firstOnD1.string(), std::string(c.reason)))
        << error.errorDescription();
  EXPECT_EQ(TestSupport::readFile(victim), before) << "the link's target is untouched";
  EXPECT_TRUE(fs::exists(fs::symlink_status(firstOnD1))) << "not this job's file: left alone";
  expectSoundDestinations({disk1, disk2}, log.records, {firstOnD1});
}

INSTANTIATE_TEST_SUITE_P(Steps, FaultPlantedTarget,
                         ::testing::Values(PlantCase{"SymbolicLinkBeforeReverification", texts::phaseFinalTargetCheck,
                                                     Planted::symbolicLink},
                                           PlantCase{"HardLinkBeforeReverification", texts::phaseFinalTargetCheck,
                                                     Planted::hardLink, texts::reasonHashMismatch},
                                           PlantCase{"SymbolicLinkBeforeFinalCheck", texts::phaseTargetStateCheck,
                                                     Planted::symbolicLink},
                                           PlantCase{"HardLinkBeforeFinalCheck", texts::phaseTargetStateCheck,
                                                     Planted::hardLink, texts::reasonReplacedOrResized}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(Fault, FolderSwappedForALinkBetweenCopyAndPublishStopsThePublication) {
  const fs::path elsewhere = dir / "elsewhere";
  const fs::path folder = disk1 / "视频";
  const StorrowError error = failingRun([&](const CopyProgress& progress) {
    if (progress.phase == texts::phaseVerifyReadingSource && !fs::exists(elsewhere)) {
      fs::rename(folder, elsewhere);  // the temporaries go along
      fs::create_directory_symlink(elsewhere, folder);
    }
  });
  EXPECT_EQ(error, StorrowError::unsafePath(folder.string()));
  EXPECT_TRUE(log.records.empty());
  EXPECT_FALSE(fs::exists(elsewhere / "A001.MOV")) << "nothing published through the link";
  EXPECT_FALSE(fs::exists(elsewhere / "A002.MOV"));
  expectSoundDestinations({disk1, disk2, elsewhere}, log.records);
}

TEST_F(Fault, SourceRottingBetweenCopyAndChecksumPublishesNothing) {
  bool flipped = false;
  const StorrowError error = failingRun([&](const CopyProgress& progress) {
    if (progress.phase == texts::phaseVerifyReadingSource && !flipped) {
      flipByte(card / "DCIM/A001.MOV", kSize / 2);
      flipped = true;
    }
  });
  EXPECT_EQ(error, StorrowError::changed((card / "DCIM/A001.MOV").string()));
  EXPECT_TRUE(log.records.empty());
  EXPECT_FALSE(fs::exists(firstOnD1));
  expectSoundDestinations({disk1, disk2}, log.records);
}

}  // namespace
