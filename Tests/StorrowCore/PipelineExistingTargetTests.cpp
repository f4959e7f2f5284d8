// The identical-file check of a same-size file already at the target, while that file changes
// under it: a file whose status moved is proven again before it may stand for the copy, and
// one whose content or identity changed stops the job without being touched.
#include <gtest/gtest.h>

#include "EngineTexts.h"
#include "PipelineTestSupport.h"

namespace {

using namespace PipelineTest;
namespace texts = StorrowCore::engine::texts;

// Acts once on the target right after the first piece of it was read for its hash.
class ChangingTarget : public TracingFileSystem {
 public:
  long read(int fd, void* buffer, std::size_t length) override {
    long got = TracingFileSystem::read(fd, buffer, length);
    if (got > 0 && !acted && pathOf(fd) == target) {
      acted = true;
      change();
    }
    return got;
  }
  std::string target;
  std::function<void()> change;
  bool acted = false;
};

class PipelineExistingTarget : public PipelineFixture {
 protected:
  void SetUp() override {
    TestSupport::writePatternFile(card / "A001.MOV", kSize, 8);
    TestSupport::writePatternFile(target, kSize, 8);  // identical
  }
  static constexpr std::int64_t kSize = 3000;
  const fs::path target = disk1 / "视频/A001.MOV";
};

TEST_F(PipelineExistingTarget, TargetChangingWhileItIsComparedIsProvenAgainOrStopsTheJob) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> change;
    bool skipped;  // else the job stops with targetChanged and the target stays as changed
  };
  const Case cases[] = {
      {"touched, content the same", [](const fs::path& file) { touch(file); }, true},
      {"one byte changed", [](const fs::path& file) { flipByte(file, 100); }, false},
      {"replaced by an identical file of another inode",
       [](const fs::path& file) {
         TestSupport::writePatternFile(file.string() + ".new", kSize, 8);
         fs::rename(file.string() + ".new", file);
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestSupport::writePatternFile(target, kSize, 8);
    ChangingTarget changing;
    changing.target = target.string();
    std::string afterChange;
    changing.change = [&] {
      c.change(target);
      afterChange = TestSupport::readFile(target);
    };
    engine::ScopedFileSystem scoped(changing);
    CopyConfiguration job = configuration({disk1});
    job.conflictPolicy = ConflictPolicy::keepBoth;
    RunLog log;
    if (c.skipped) {
      runJob(job, log);
      ASSERT_EQ(log.records.size(), 1u);
      EXPECT_EQ(log.records[0].action, CopyAction::skipped);
      EXPECT_EQ(log.records[0].destination, target.string());
      EXPECT_EQ(changing.bytesReadFrom(target), 2 * kSize) << "hashed, then proven again";
    } else {
      const StorrowError error = errorOf([&] { runJob(job, log); });
      EXPECT_EQ(error.kind(), StorrowError::Kind::targetChanged) << error.errorDescription();
      EXPECT_EQ(error.payload(), target.string());
      EXPECT_TRUE(log.records.empty());
      EXPECT_TRUE(TestSupport::readFile(target) == afterChange) << "the existing file is never written";
      EXPECT_FALSE(fs::exists(disk1 / "视频/A001_副本1.MOV"));
    }
    EXPECT_TRUE(changing.acted);
    EXPECT_TRUE(log.sawPhase(std::string(texts::phaseCheckingExisting)));
    EXPECT_TRUE(partialsBelow(dir.path()).empty());
  }
}

}  // namespace
