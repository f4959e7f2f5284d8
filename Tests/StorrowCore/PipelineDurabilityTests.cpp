// What a power cut may take away once a copy is recorded: nothing. Every folder the run made on
// the way to a copy is durable in the folder above it, the copy's date reaches the medium with
// its content, and a folder that fails to synchronise fails the copy instead of being ignored.
// Observed through the file-system seam, which logs each mkdir, date and fsync in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>

#include "PipelineTestSupport.h"
#include "system/SystemError.h"

namespace {

using namespace PipelineTest;

class PipelineDurability : public PipelineFixture {
 protected:
  void SetUp() override {
    for (const char* name : {"DCIM/100/A001.MOV", "DCIM/100/A002.MOV", "DCIM/100/IMG_0001.JPG"}) {
      TestSupport::writePatternFile(card / name, 3000, 4);
      touch(card / name, 1600000000, 987654321);
    }
  }

  // A run to disk1, emptied first, through `tracing`; its error, if it ends with one.
  std::optional<StorrowError> runToEmptyDisk(TracingFileSystem& tracing, RunLog& log) {
    fs::remove_all(disk1);
    fs::create_directories(disk1);
    engine::ScopedFileSystem scoped(tracing);
    try {
      runJob(configuration({disk1}), log);
    } catch (const StorrowError& error) {
      return error;
    }
    return std::nullopt;
  }

  // The index of the first event equal to `event` at or after `from`; events.size() when none.
  static std::size_t find(const std::vector<std::string>& events, const std::string& event, std::size_t from = 0) {
    return static_cast<std::size_t>(std::find(events.begin() + static_cast<std::ptrdiff_t>(from), events.end(), event) -
                                    events.begin());
  }
};

TEST_F(PipelineDurability, EveryMadeFolderIsDurableInItsParentBeforeTheFirstCopyUnderIt) {
  TracingFileSystem tracing;
  engine::ScopedFileSystem scoped(tracing);
  CopyConfiguration job = configuration();
  job.relativeFolder = "JOB/DAY1";
  RunLog log;
  std::vector<std::size_t> eventsAtRecord;
  log.onRecordHook = [&](const CopyRecord&) { eventsAtRecord.push_back(tracing.events.size()); };
  runJob(job, log);
  ASSERT_EQ(log.records.size(), 6u);

  std::vector<std::string> made;
  for (const std::string& event : tracing.events)
    if (event.starts_with("mkdir ")) made.push_back(event.substr(6));
  ASSERT_EQ(made.size(), 8u);  // JOB, JOB/DAY1 and two category folders on each disk

  for (std::size_t i = 0; i < log.records.size(); ++i) {
    const std::string folder = fs::path(log.records[i].destination).parent_path().string();
    SCOPED_TRACE(log.records[i].destination);
    for (const std::string& madeFolder : made) {
      if (folder != madeFolder && !folder.starts_with(madeFolder + "/")) continue;
      SCOPED_TRACE(madeFolder);
      const std::size_t making = find(tracing.events, "mkdir " + madeFolder);
      EXPECT_LT(find(tracing.events, "fsync " + fs::path(madeFolder).parent_path().string(), making),
                eventsAtRecord[i]);
    }
  }
  // Once per made folder and run, not once per file: no copy is published in these parents.
  std::map<std::string, int> madeIn;
  for (const std::string& madeFolder : made) ++madeIn[fs::path(madeFolder).parent_path().string()];
  for (const auto& [parent, count] : madeIn)
    EXPECT_EQ(std::count(tracing.events.begin(), tracing.events.end(), "fsync " + parent), count) << parent;
}

// Whatever file ends up under the final name (the temporary renamed, or a file created and
// filled from it where the volume has no no-replace rename) gets the source's date before its
// content is synchronised, and nothing changes the date after that.
TEST_F(PipelineDurability, TheDateReachesTheMediumWithTheContent) {
  for (const int renameErrno : {0, EINVAL}) {
    SCOPED_TRACE(renameErrno == 0 ? "renamed" : "created and filled");
    TracingFileSystem tracing;
    tracing.renameNoReplaceErrno = renameErrno;
    RunLog log;
    ASSERT_FALSE(runToEmptyDisk(tracing, log));
    ASSERT_EQ(log.records.size(), 3u);

    std::size_t dated = 0;
    for (std::size_t i = 0; i < tracing.events.size(); ++i) {
      if (!tracing.events[i].starts_with("date ")) continue;
      ++dated;
      const std::string file = tracing.events[i].substr(5);
      EXPECT_LT(find(tracing.events, "fsync " + file, i), tracing.events.size()) << file << " dated after its sync";
    }
    EXPECT_GE(dated, 3u);
    for (const CopyRecord& record : log.records) {
      const struct stat copy = lstatOf(record.destination);
      EXPECT_EQ(copy.st_mtim.tv_sec, 1600000000) << record.destination;
      EXPECT_EQ(copy.st_mtim.tv_nsec, 987654321) << record.destination;
    }
  }
}

// A folder that fails to synchronise after a name was published in it (or above a folder the run
// made) means the name may not survive: the copy fails, with no record. A file system that
// cannot synchronise folders at all says so, and that is no failure.
TEST_F(PipelineDurability, AFolderThatFailsToSynchroniseFailsTheCopy) {
  struct Case {
    const char* name;
    const char* folder;  // below disk1; empty: disk1 itself, above the made category folder
    int error;
    bool fails;
  };
  const Case cases[] = {
      {"published folder, EIO", "视频", EIO, true},
      {"above a made folder, EIO", "", EIO, true},
      {"published folder, ENOSPC", "视频", ENOSPC, true},
      {"cannot sync folders, EINVAL", "视频", EINVAL, false},
      {"cannot sync folders, ENOTSUP", "视频", ENOTSUP, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string failing = std::string(c.folder).empty() ? disk1.string() : (disk1 / c.folder).string();
    TracingFileSystem tracing;
    tracing.fsyncFailure = [&](const std::string& path) { return path == failing ? c.error : 0; };
    RunLog log;
    const std::optional<StorrowError> error = runToEmptyDisk(tracing, log);
    EXPECT_TRUE(partialsBelow(dir.path()).empty());
    if (!c.fails) {
      EXPECT_FALSE(error) << error->errorDescription();
      EXPECT_EQ(log.records.size(), 3u);
      EXPECT_NE(std::count(tracing.events.begin(), tracing.events.end(), "fsync " + failing), 0)
          << "the folder was never synchronised, so its answer was never met";
      continue;
    }
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, StorrowError::io(failing + "：" + engine::systemErrorText(c.error)));
    EXPECT_TRUE(log.records.empty());
  }
}

}  // namespace
