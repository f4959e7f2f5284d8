// The report set's folders survive a power cut: every folder the writer makes (Reports/<id>
// and the folders above it that were missing) is durable in the folder above it before the
// writer returns, once each. Observed through the engine's file-system seam.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "ReportFixtures.h"
#include "Reports/ReportExporter.h"
#include "TempDir.h"
#include "system/FileSystem.h"

namespace {

// The real file system, logging the path of every fsync'd folder.
class FolderSyncLog : public StorrowCore::engine::FileSystem {
 public:
  int open(const std::string& path, StorrowCore::engine::OpenFor how) override {
    const int fd = FileSystem::open(path, how);
    if (fd >= 0) paths_[fd] = path;
    return fd;
  }
  int close(int fd) override {
    paths_.erase(fd);
    return FileSystem::close(fd);
  }
  int fsync(int fd) override {
    struct stat status {};
    if (FileSystem::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode) && paths_.count(fd))
      synced.push_back(std::filesystem::path(paths_[fd]).lexically_normal().parent_path().string());
    return FileSystem::fsync(fd);
  }
  std::vector<std::string> synced;  // folders, without the trailing "/."

 private:
  std::map<int, std::string> paths_;
};

TEST(ReportFolderDurability, EveryFolderTheWriterMakesIsDurableInItsParent) {
  TestSupport::TempDir temp;
  const Quillmere::ReportInput input = ReportTests::completedJob();
  FolderSyncLog log;
  {
    StorrowCore::engine::ScopedFileSystem installed(log);
    Quillmere::ReportExporter::write(input, temp / "State" / "Reports");
  }
  const auto count = [&](const std::filesystem::path& folder) {
    return std::count(log.synced.begin(), log.synced.end(), folder.lexically_normal().string());
  };
  EXPECT_EQ(count(temp.path()), 1) << "State";
  EXPECT_EQ(count(temp / "State"), 1) << "State/Reports";
  EXPECT_EQ(count(temp / "State" / "Reports"), 1) << "State/Reports/<id>";
  EXPECT_GE(count(temp / "State" / "Reports" / input.id), 1) << "the report files";

  // Written again into the folders that are now there: nothing above the report folder again.
  log.synced.clear();
  {
    StorrowCore::engine::ScopedFileSystem installed(log);
    Quillmere::ReportExporter::write(input, temp / "State" / "Reports");
  }
  EXPECT_EQ(count(temp / "State" / "Reports"), 0);
}

}  // namespace
