// Shared pieces of the copy pipeline's tests: a job folder with a card and destination disks,
// a run that collects every record and progress snapshot, a file system that tells which file
// each call touched and fails or renumbers on command, and small file helpers.
// Single-threaded unless a test says otherwise.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "EnginePrinters.h"
#include "StorrowCore/CopyConfiguration.h"
#include "StorrowCore/CopyControl.h"
#include "StorrowCore/CopyTypes.h"
#include "StorrowCore/StorrowEngine.h"
#include "StorrowCore/StorrowError.h"
#include "TempDir.h"
#include "system/FileSystem.h"

namespace PipelineTest {

using namespace StorrowCore;
namespace fs = std::filesystem;

inline constexpr std::int64_t MiB = 1048576;

// The error a call throws; a test failure when it throws none.
template <typename Call>
StorrowError errorOf(Call&& call) {
  try {
    call();
  } catch (const StorrowError& error) {
    return error;
  }
  ADD_FAILURE() << "no StorrowError was thrown";
  return StorrowError::io("<nothing thrown>");
}

// Every ".Fennoway-*.partial" below a folder.
inline std::vector<fs::path> partialsBelow(const fs::path& root) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(".Fennoway-") && name.ends_with(".partial")) found.push_back(entry.path());
  }
  return found;
}

// Whether two files hold the same bytes (kept out of assertions so a failure does not print
// megabytes).
inline bool sameBytes(const fs::path& a, const fs::path& b) {
  return TestSupport::readFile(a) == TestSupport::readFile(b);
}

inline struct stat lstatOf(const fs::path& path) {
  struct stat status {};
  EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
  return status;
}

// Moves the modification time of a file (its change time moves with it); content unchanged.
inline void touch(const fs::path& path, std::int64_t seconds = 1700000000, long nanos = 123456789) {
  struct timespec times[2];
  times[0].tv_sec = seconds;
  times[0].tv_nsec = nanos;
  times[1] = times[0];
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// Inverts one byte of a file in place, as a failing medium or another program might.
inline void flipByte(const fs::path& path, std::int64_t offset) {
  std::FILE* file = std::fopen(path.c_str(), "r+b");
  ASSERT_NE(file, nullptr) << path;
  std::fseek(file, static_cast<long>(offset), SEEK_SET);
  int byte = std::fgetc(file);
  std::fseek(file, static_cast<long>(offset), SEEK_SET);
  std::fputc(~byte & 0xFF, file);
  std::fclose(file);
}

// One snapshot as the golden tables spell it.
struct Step {
  std::string phase;
  std::string currentFile;
  std::int64_t completedFiles;
  std::int64_t processedBytes;
  std::int64_t copiedBytes;
  std::string stage;
  double stageFraction;
  friend bool operator==(const Step&, const Step&) = default;
};

inline void PrintTo(const Step& step, std::ostream* out) {
  *out << "{\"" << step.phase << "\", \"" << step.currentFile << "\", " << step.completedFiles << ", "
       << step.processedBytes << ", " << step.copiedBytes << ", " << step.stage << ", " << step.stageFraction << "}";
}

inline Step stepOf(const CopyProgress& progress) {
  return Step{progress.phase,          progress.currentFile, progress.completedFiles,
              progress.processedBytes, progress.copiedBytes, std::string(rawValue(progress.stage)),
              progress.stageFraction};
}

// What one run delivered, and a hook that may act on the file system at a chosen snapshot.
struct RunLog {
  std::vector<CopyRecord> records;
  std::vector<CopyProgress> progress;
  std::function<void(const CopyProgress&)> onProgress;
  std::function<void(const CopyRecord&)> onRecordHook;

  std::vector<Step> steps() const {
    std::vector<Step> result;
    for (const auto& snapshot : progress) result.push_back(stepOf(snapshot));
    return result;
  }
  std::vector<std::string> phases() const {
    std::vector<std::string> result;
    for (const auto& snapshot : progress) result.push_back(snapshot.phase);
    return result;
  }
  bool sawPhase(const std::string& phase) const {
    for (const auto& snapshot : progress)
      if (snapshot.phase == phase) return true;
    return false;
  }
};

inline CopyReport runJob(const CopyConfiguration& configuration, RunLog& log, CopyControl& control) {
  return StorrowEngine::run(
      configuration, control,
      [&](const CopyRecord& record) {
        log.records.push_back(record);
        if (log.onRecordHook) log.onRecordHook(record);
      },
      [&](const CopyProgress& progress) {
        log.progress.push_back(progress);
        if (log.onProgress) log.onProgress(progress);
      });
}

inline CopyReport runJob(const CopyConfiguration& configuration, RunLog& log) {
  CopyControl control;
  return runJob(configuration, log, control);
}

// A card folder and three destination disks in one temporary folder.
class PipelineFixture : public ::testing::Test {
 protected:
  PipelineFixture() {
    fs::create_directories(card);
    fs::create_directories(disk1);
    fs::create_directories(disk2);
    fs::create_directories(disk3);
  }

  // Media-only, categorised, SHA-256, to the first two disks.
  CopyConfiguration configuration(std::vector<fs::path> destinations = {}) const {
    CopyConfiguration c;
    c.source = card;
    c.destinations = destinations.empty() ? std::vector<fs::path>{disk1, disk2} : std::move(destinations);
    c.mediaOnly = true;
    c.categorize = true;
    c.verify = VerificationMode::sha256;
    return c;
  }

  TestSupport::TempDir dir;
  const fs::path card = dir / "CARD";
  const fs::path disk1 = dir / "D1";
  const fs::path disk2 = dir / "D2";
  const fs::path disk3 = dir / "D3";
};

// The real file system, remembering which path each descriptor was opened on, counting the
// bytes read from each path, logging the calls the cache and durability promises rest on
// (fsync, drop, mkdir, date), and failing or renumbering on command.
class TracingFileSystem : public engine::FileSystem {
 public:
  int open(const std::string& path, engine::OpenFor how) override {
    if (onOpen) onOpen(path, how);
    int fd = FileSystem::open(path, how);
    if (fd >= 0) paths[fd] = path;
    if (fd >= 0 && how == engine::OpenFor::pathOnly) heldPaths.push_back(path);
    return fd;
  }
  int close(int fd) override {
    paths.erase(fd);
    return FileSystem::close(fd);
  }
  long read(int fd, void* buffer, std::size_t length) override {
    long got = FileSystem::read(fd, buffer, length);
    if (got > 0) bytesRead[pathOf(fd)] += got;
    return got;
  }
  int fsync(int fd) override {
    events.push_back("fsync " + pathOf(fd));
    if (fsyncFailure) {
      if (int error = fsyncFailure(pathOf(fd)); error != 0) {
        errno = error;
        return -1;
      }
    }
    return FileSystem::fsync(fd);
  }
  int mkdir(const std::string& path, mode_t mode) override {
    events.push_back("mkdir " + path);
    return FileSystem::mkdir(path, mode);
  }
  int setModificationTime(int fd, std::int64_t seconds, std::int64_t nanoseconds) override {
    events.push_back("date " + pathOf(fd));
    return FileSystem::setModificationTime(fd, seconds, nanoseconds);
  }
  int dropCachedPages(int fd) override {
    events.push_back("drop " + pathOf(fd));
    return FileSystem::dropCachedPages(fd);
  }
  int lstat(const std::string& path, struct stat* status) override {
    int result = FileSystem::lstat(path, status);
    if (result == 0) renumber(*status);
    return result;
  }
  int fstat(int fd, struct stat* status) override {
    int result = FileSystem::fstat(fd, status);
    if (result == 0) renumber(*status);
    return result;
  }
  int fstatAt(int directoryFd, const std::string& name, struct stat* status) override {
    int result = FileSystem::fstatAt(directoryFd, name, status);
    if (result == 0) renumber(*status);
    return result;
  }
  int renameNoReplace(const std::string& from, const std::string& to) override {
    if (renameNoReplaceErrno != 0) {
      errno = renameNoReplaceErrno;
      return -1;
    }
    return FileSystem::renameNoReplace(from, to);
  }
  int unlink(const std::string& path) override {
    if (unlinkFailure) {
      if (int error = unlinkFailure(path); error != 0) {
        errno = error;
        return -1;
      }
    }
    return FileSystem::unlink(path);
  }
  int fileSystemType(int fd, std::int64_t& type) override {
    if (reportedFileSystemType) {
      type = *reportedFileSystemType;
      return 0;
    }
    return FileSystem::fileSystemType(fd, type);
  }

  std::string pathOf(int fd) const {
    auto found = paths.find(fd);
    return found == paths.end() ? "?" : found->second;
  }
  std::int64_t bytesReadFrom(const fs::path& path) const {
    auto found = bytesRead.find(path.string());
    return found == bytesRead.end() ? 0 : found->second;
  }

  // Regular files report their inode plus generation * 1000003: bump the generation to act
  // like a file system that numbers inodes again once a file dropped out of its cache.
  std::uint64_t generation = 0;
  int renameNoReplaceErrno = 0;  // non-zero: every no-replace rename fails with it
  std::optional<std::int64_t> reportedFileSystemType;
  std::function<void(const std::string&, engine::OpenFor)> onOpen;
  std::function<int(const std::string&)> unlinkFailure;  // an errno fails that unlink
  std::function<int(const std::string&)> fsyncFailure;   // an errno fails the fsync of that path

  std::map<int, std::string> paths;
  std::map<std::string, std::int64_t> bytesRead;
  std::vector<std::string> events;
  std::vector<std::string> heldPaths;

 private:
  void renumber(struct stat& status) const {
    if (S_ISREG(status.st_mode)) status.st_ino += generation * 1000003;
  }
};

}  // namespace PipelineTest
