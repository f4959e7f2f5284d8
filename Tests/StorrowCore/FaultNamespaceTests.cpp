// A destination that really runs out of space: an 8 MiB tmpfs mounted in a private mount
// namespace of a forked child, filled by another writer while the job copies onto it. The
// child runs the job and checks the destinations before the mount vanishes with it, and
// reports through a pipe; the parent asserts. Needs root (or CAP_SYS_ADMIN); skips otherwise.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "EngineTexts.h"
#include "FaultInvariants.h"
#include "PipelineTestSupport.h"

namespace {

using namespace PipelineTest;
namespace texts = StorrowCore::engine::texts;

class FaultFullDisk : public PipelineFixture {
 protected:
  // The child's lines: "skip REASON", or what `job` wrote (after the tmpfs is mounted on the
  // first destination).
  std::vector<std::string> runInChild(const std::function<void(std::FILE*)>& job) {
    int pipeFds[2];
    EXPECT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(pipeFds[0]);
      std::FILE* out = ::fdopen(pipeFds[1], "w");
      if (mountSmallDisk(out)) job(out);
      std::fclose(out);
      std::_Exit(0);
    }
    ::close(pipeFds[1]);
    std::vector<std::string> lines;
    std::FILE* in = ::fdopen(pipeFds[0], "r");
    char* line = nullptr;
    std::size_t capacity = 0;
    for (ssize_t got; (got = ::getline(&line, &capacity, in)) > 0;)
      lines.emplace_back(line, static_cast<std::size_t>(got - 1));
    std::free(line);
    std::fclose(in);
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    return lines;
  }

  // An 8 MiB tmpfs on the first destination, in a mount namespace of the child's own.
  bool mountSmallDisk(std::FILE* out) {
    if (::unshare(CLONE_NEWNS) != 0) {
      std::fprintf(out, "skip unshare(CLONE_NEWNS): %s\n", std::strerror(errno));
      return false;
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", disk1.c_str(), "tmpfs", 0, "size=8m") != 0) {
      std::fprintf(out, "skip mounting a tmpfs: %s\n", std::strerror(errno));
      return false;
    }
    return true;
  }

  // "error TEXT" followed by one line per violation.
  void fillingJob(std::FILE* out) {
    // The clip fits the free space when it is checked; after its first 4 MiB piece another
    // writer takes the rest of the room.
    TestSupport::writePatternFile(card / "DCIM/A001.MOV", 6 * MiB, 1);
    RunLog log;
    bool filled = false;
    log.onProgress = [&](const CopyProgress& progress) {
      if (filled || progress.phase != texts::phaseCopying || progress.copiedBytes == 0) return;
      filled = true;
      std::FILE* filler = std::fopen((disk1 / "filler.bin").c_str(), "wb");
      std::string block(64 * 1024, 'x');
      while (filler && std::fwrite(block.data(), 1, block.size(), filler) == block.size() && std::fflush(filler) == 0) {
      }
      if (filler) std::fclose(filler);
    };
    std::string errorText = "<no error>";
    try {
      runJob(configuration({disk1}), log);
    } catch (const StorrowError& error) {
      errorText = error.errorDescription();
    }
    fs::remove(disk1 / "filler.bin");
    std::fprintf(out, "error %s\n", errorText.c_str());
    for (const std::string& violation : faultViolations({disk1}, log.records))
      std::fprintf(out, "%s\n", violation.c_str());
  }
};

TEST_F(FaultFullDisk, DiskFillingUpMidCopyLeavesNothingBehind) {
  const std::vector<std::string> lines = runInChild([&](std::FILE* out) { fillingJob(out); });
  ASSERT_FALSE(lines.empty());
  if (lines[0].starts_with("skip ")) GTEST_SKIP() << lines[0].substr(5);
  const std::string temporaryFolder = (disk1 / "视频").string() + "/.Fennoway-";
  EXPECT_TRUE(lines[0].starts_with("error " + temporaryFolder)) << lines[0];
  EXPECT_TRUE(lines[0].ends_with(".partial：No space left on device")) << lines[0];
  for (std::size_t i = 1; i < lines.size(); ++i) ADD_FAILURE() << lines[i];
  EXPECT_TRUE(fs::is_empty(disk1)) << "the tmpfs went with the child";
}

// Too little room is found before a file's temporary is created on that disk: a copy that
// cannot fit is never started, on the small disk or after another destination's copy.
TEST_F(FaultFullDisk, TooLittleRoomIsRefusedBeforeAnyTemporary) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::int64_t>> files;  // card files in plan order
    std::vector<fs::path> destinations;                       // disk1 is the small one
    std::size_t recordsBefore;                                // copies published before the refusal
    std::size_t temporariesBefore;                            // temporaries made before it
  };
  const Case cases[] = {
      {"a clip larger than the disk", {{"DCIM/A001.MOV", 12 * MiB}}, {disk1}, 0, 0},
      {"a clip that fits, then one that does not",
       {{"DCIM/A001.MOV", 1 * MiB}, {"DCIM/A002.MOV", 12 * MiB}},
       {disk1},
       0,
       1},
      {"the small disk second", {{"DCIM/A001.MOV", 12 * MiB}}, {disk2, disk1}, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(card);
    fs::remove_all(disk2);
    fs::create_directories(disk2);
    for (const auto& [file, size] : c.files) TestSupport::writePatternFile(card / file, size, 1);
    const std::vector<std::string> lines = runInChild([&](std::FILE* out) {
      TracingFileSystem tracing;
      std::vector<std::string> temporaries;
      tracing.onOpen = [&](const std::string& path, engine::OpenFor how) {
        if (how == engine::OpenFor::createExclusive) temporaries.push_back(path);
      };
      engine::ScopedFileSystem scoped(tracing);
      RunLog log;
      std::string errorText = "<no error>";
      try {
        runJob(configuration(c.destinations), log);
      } catch (const StorrowError& error) {
        errorText = error.errorDescription();
      }
      std::fprintf(out, "error %s\n", errorText.c_str());
      std::fprintf(out, "records %zu temporaries %zu\n", log.records.size(), temporaries.size());
      for (const std::string& violation : faultViolations(c.destinations, log.records))
        std::fprintf(out, "%s\n", violation.c_str());
    });
    ASSERT_FALSE(lines.empty());
    if (lines[0].starts_with("skip ")) GTEST_SKIP() << lines[0].substr(5);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "error " + StorrowError::insufficientSpace((disk1 / "视频").string()).errorDescription());
    EXPECT_EQ(lines[1],
              "records " + std::to_string(c.recordsBefore) + " temporaries " + std::to_string(c.temporariesBefore));
    for (std::size_t i = 2; i < lines.size(); ++i) ADD_FAILURE() << lines[i];
    EXPECT_TRUE(partialsBelow(disk2).empty());
  }
}

}  // namespace
