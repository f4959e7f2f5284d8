// The public whole-file layer (DurableFile.h) that the reports and the state files go
// through: a durable replacement that leaves the old content, and no temporary, whenever any
// step fails (on a disk that really is full or read-only, and at every system call through the
// seam), and reads that refuse what is not a regular file or holds more than the cap.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <tuple>

#include "StorrowCore/DurableFile.h"
#include "TempDir.h"
#include "TestProcesses.h"
#include "system/FileSystem.h"

namespace {

namespace fs = std::filesystem;
using StorrowCore::FileFailure;
using StorrowCore::readRegularFile;
using StorrowCore::writeFileDurably;
using TestSupport::TempDir;

// The iteration order of directory_iterator is unspecified, so the names are sorted before tests
// compare them with literal lists. Names beginning with a dot are included, so a hidden temporary
// left in the folder shows up as an extra entry.
std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

::testing::AssertionResult succeeded(const std::optional<FileFailure>& failure) {
  // An empty optional means the write succeeded. Otherwise the failure's own text goes into the
  // assertion, so EXPECT_TRUE prints the reason and not just "false".
  if (!failure) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << failure->text();
}

// Gives 0 when the read returned content, so comparing the result with an expected errno also
// fails when a read that should be refused goes through.
int failureErrno(const std::variant<std::string, FileFailure>& read) {
  const auto* failure = std::get_if<FileFailure>(&read);
  return failure == nullptr ? 0 : failure->errorNumber;
}

TEST(DurableFile, ReplacesTheContentWithNothingLeftBeside) {
  TempDir dir;
  TestSupport::writeFile(dir / "history.json", "old");
  EXPECT_TRUE(succeeded(writeFileDurably(dir / "history.json", "new content")));
  EXPECT_EQ(TestSupport::readFile(dir / "history.json"), "new content");
  // The list has to match exactly, so a leftover under whatever name fails here.
  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"history.json"});

  // A new file gets the usual permissions (0666 less the umask), as other programs' files do.
  const mode_t mask = ::umask(022);
  // The umask belongs to the whole process, so it is fixed for this one call, making the result
  // independent of the environment, and restored right after. With 022 the expected mode is 0666 &
  // ~022 = 0644.
  EXPECT_TRUE(succeeded(writeFileDurably(dir / "report.txt", "")));
  ::umask(mask);
  struct stat status {};
  ASSERT_EQ(::stat((dir / "report.txt").c_str(), &status), 0);
  // The 07777 mask drops the file type bits that st_mode also holds; the set-id and sticky bits
  // stay in the comparison.
  EXPECT_EQ(status.st_mode & 07777, 0644u);
  EXPECT_EQ(status.st_size, 0);
}

// Fails one chosen system call of the write, once, with a chosen errno.
class FailingStep : public StorrowCore::engine::FileSystem {
 public:
  // Two pairs share a system call: create and folderOpen both arrive through open, fsync and
  // folderSync both through fsync. The overrides tell them apart by the OpenFor value and by the
  // descriptors that open remembered.
  enum class Step { create, write, fsync, close, rename, folderOpen, folderSync };
  FailingStep(Step step, int error) : step_(step), error_(error) {}

  int open(const std::string& path, StorrowCore::engine::OpenFor how) override {
    using StorrowCore::engine::OpenFor;
    // The test on `how` has to come first, because fails() uses up the single failure when its
    // step matches. Returning before the real open means that nothing was created.
    if (how == OpenFor::createShared && fails(Step::create)) return -1;
    if (how == OpenFor::directory && fails(Step::folderOpen)) return -1;
    int fd = FileSystem::open(path, how);
    // The later calls carry only a number, so the descriptors are kept here to let write, fsync
    // and close recognise the temporary and the folder.
    if (how == OpenFor::createShared) temporaryFd_ = fd;
    if (how == OpenFor::directory) folderFd_ = fd;
    return fd;
  }
  long write(int fd, const void* buffer, std::size_t length) override {
    // Once the failure has been given, failed_ sends later writes straight to the real call.
    if (fd == temporaryFd_ && step_ == Step::write && !failed_) {
      // A short first write, so the loop has to go on; then the failure.
      if (!shortWritten_) {
        shortWritten_ = true;
        return FileSystem::write(fd, buffer, 1);
      }
      // The condition above already ensures that this call succeeds, so its result is not needed;
      // it is made to set errno and mark the failure as spent. By then one byte is in the
      // temporary, so the cleanup has a partly written file to remove.
      fails(Step::write);
      return -1;
    }
    return FileSystem::write(fd, buffer, length);
  }
  int fsync(int fd) override {
    // folderFd_ is -1 until a folder has been opened, so a sync before that counts as the file's.
    if (fails(fd == folderFd_ ? Step::folderSync : Step::fsync)) return -1;
    return FileSystem::fsync(fd);
  }
  int close(int fd) override {
    const bool temporary = fd == temporaryFd_;
    // The number is forgotten before the real close, since the system may hand the same number out
    // again, for instance to the folder, and it must not then pass for the temporary.
    if (temporary) temporaryFd_ = -1;
    int result = FileSystem::close(fd);
    // The failure comes after the real close so that the descriptor does not leak, and so that
    // errno is set last and reaches the caller unchanged.
    if (temporary && fails(Step::close)) return -1;  // closed all the same, as Linux does
    return result;
  }
  int rename(const std::string& from, const std::string& to) override {
    // Failing before the real call leaves both names as they were, as a refused rename does.
    if (fails(Step::rename)) return -1;
    return FileSystem::rename(from, to);
  }

 private:
  // Answers true at most once per object, so whatever the writer does to clean up after the
  // failure reaches the real file system. It sets errno as its last act, and a caller has to
  // return -1 without another system call in between, which could overwrite it.
  bool fails(Step step) {
    if (step != step_ || failed_) return false;
    failed_ = true;
    errno = error_;
    return true;
  }
  Step step_;
  int error_;
  bool failed_ = false;
  bool shortWritten_ = false;
  int temporaryFd_ = -1;
  int folderFd_ = -1;
};

TEST(DurableFile, AFailedStepLeavesTheOldContentAndNoTemporary) {
  using Step = FailingStep::Step;
  struct Case {
    const char* name;
    Step step;
    int error;
  };
  // These are the steps up to and including the rename, where the old content can still be kept.
  // The two folder steps come after it and have their own test below.
  const Case cases[] = {
      {"create", Step::create, EACCES}, {"write", Step::write, ENOSPC},  {"fsync", Step::fsync, EIO},
      {"close", Step::close, EIO},      {"rename", Step::rename, EXDEV},
  };
  for (const auto& c : cases) {
    TempDir dir;
    TestSupport::writeFile(dir / "settings.json", "{\"old\":true}");
    std::optional<FileFailure> failure;
    {
      // Locals are destroyed in reverse order, so `failing` has to be declared before `installed`,
      // which refers to it.
      FailingStep failing(c.step, c.error);
      StorrowCore::engine::ScopedFileSystem installed(failing);
      // The content must be longer than the one byte that the first write accepts; otherwise the
      // write case would finish without reaching its failure.
      failure = writeFileDurably(dir / "settings.json", std::string(100000, 'n'));
    }
    // An assertion and not an expectation, because the next lines dereference the optional.
    ASSERT_TRUE(failure.has_value()) << c.name;
    EXPECT_EQ(failure->errorNumber, c.error) << c.name;
    EXPECT_EQ(failure->path, (dir / "settings.json").string()) << c.name;  // never the hidden temporary
    EXPECT_EQ(TestSupport::readFile(dir / "settings.json"), "{\"old\":true}") << c.name;
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"settings.json"}) << c.name;
  }
}

TEST(DurableFile, AFolderThatCannotBeSyncedAfterTheRenameIsReported) {
  using Step = FailingStep::Step;
  // The third value says whether the caller should hear of the error. EINVAL and ENOTSUP from the
  // sync are how a file system says that it cannot sync a folder at all, so they count as success,
  // while EIO and a folder that cannot be opened are reported.
  for (auto [step, error, reported] :
       {std::tuple{Step::folderSync, EIO, true}, std::tuple{Step::folderOpen, EMFILE, true},
        std::tuple{Step::folderSync, EINVAL, false}, std::tuple{Step::folderSync, ENOTSUP, false}}) {
    TempDir dir;
    TestSupport::writeFile(dir / "queue.json", "old");
    std::optional<FileFailure> failure;
    {
      FailingStep failing(step, error);
      StorrowCore::engine::ScopedFileSystem installed(failing);
      failure = writeFileDurably(dir / "queue.json", "new");
    }
    // The new content is in place either way; only whether it is surely on the disk differs.
    EXPECT_EQ(TestSupport::readFile(dir / "queue.json"), "new");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"queue.json"});
    ASSERT_EQ(failure.has_value(), reported) << error;
    if (reported) {
      // The failure names the folder here, while a failure up to the rename names the target file.
      EXPECT_EQ(failure->path, dir.path().string());
      EXPECT_EQ(failure->errorNumber, error);
      EXPECT_EQ(failure->text(), dir.path().string() + "：" + std::strerror(error));
    }
  }
}

// Only a link in the last component is refused; a link on the way to it is followed.
TEST(DurableFile, ALinkedFolderIsWrittenThroughAndALinkedFileIsRefused) {
  TempDir dir;
  fs::create_directory(dir / "real");
  fs::create_directory_symlink(dir / "real", dir / "state");
  EXPECT_TRUE(succeeded(writeFileDurably(dir / "state" / "presets.json", "[]")));
  EXPECT_EQ(TestSupport::readFile(dir / "real" / "presets.json"), "[]");

  TestSupport::writeFile(dir / "elsewhere.pdf", "not ours");
  fs::create_symlink(dir / "elsewhere.pdf", dir / "real" / "report.pdf");
  auto failure = writeFileDurably(dir / "real" / "report.pdf", "%PDF");
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->errorNumber, ELOOP);
  // Renaming a temporary over a link would replace the link itself, and writing through it would
  // change its target. This line rules out the first and the next line the second.
  EXPECT_TRUE(fs::is_symlink(dir / "real" / "report.pdf"));
  EXPECT_EQ(TestSupport::readFile(dir / "elsewhere.pdf"), "not ours");
  EXPECT_EQ(namesIn(dir / "real"), (std::vector<std::string>{"presets.json", "report.pdf"}));
}

TEST(DurableFile, AWriterDroppedBeforeItsCommitChangesNothing) {
  TempDir dir;
  TestSupport::writeFile(dir / "report.pdf", "old");
  {
    // The writer stays inside `created`, and `writer` only refers to it, so the closing brace
    // destroys it uncommitted. Had create failed, std::get would throw and the test would fail.
    auto created = StorrowCore::DurableFileWriter::create(dir / "report.pdf");
    auto& writer = std::get<StorrowCore::DurableFileWriter>(created);
    EXPECT_TRUE(writer.write("%PDF-1.5", 8));
    // Two names, the old report and the temporary, show that there really was something to remove;
    // without this the checks after the block would prove little.
    EXPECT_EQ(namesIn(dir.path()).size(), 2u);
  }
  EXPECT_EQ(TestSupport::readFile(dir / "report.pdf"), "old");
  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"report.pdf"});
}

// What a user meets: the state folder's disk is full, or was remounted read-only.
TEST(DurableFile, AFullOrReadOnlyDiskKeepsTheSavedHistory) {
  RUN_IN_PRIVATE_MOUNT_NAMESPACE();
  TempDir dir;
  fs::create_directory(dir / "disk");
  ASSERT_EQ(::mount("tmpfs", (dir / "disk").c_str(), "tmpfs", 0, "size=64k"), 0) << std::strerror(errno);
  const fs::path history = dir / "disk" / "history.json";
  TestSupport::writeFile(history, "[\"kept\"]");

  // 200 KiB cannot fit on a disk of 64 KiB, so the error comes from the kernel and not from the
  // seam.
  auto full = writeFileDurably(history, std::string(200 * 1024, 'x'));
  ASSERT_TRUE(full.has_value());
  EXPECT_EQ(full->errorNumber, ENOSPC);
  EXPECT_EQ(TestSupport::readFile(history), "[\"kept\"]");
  EXPECT_EQ(namesIn(dir / "disk"), std::vector<std::string>{"history.json"});

  // Linux refuses a read-only remount with EBUSY while a file on the mount is open for writing, so
  // success here also shows that the failed write left no such descriptor open.
  ASSERT_EQ(::mount(nullptr, (dir / "disk").c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0)
      << std::strerror(errno);
  auto readOnly = writeFileDurably(history, "[]");
  ASSERT_TRUE(readOnly.has_value());
  EXPECT_EQ(readOnly->errorNumber, EROFS);
  EXPECT_EQ(TestSupport::readFile(history), "[\"kept\"]");
  EXPECT_EQ(::umount((dir / "disk").c_str()), 0);
}

TEST(RegularFileRead, TakesUpToTheCapAndRefusesMore) {
  TempDir dir;
  TestSupport::writePatternFile(dir / "report.json", 100000);
  auto read = readRegularFile(dir / "report.json", 100000);
  ASSERT_TRUE(std::holds_alternative<std::string>(read));
  EXPECT_EQ(std::get<std::string>(read), TestSupport::readFile(dir / "report.json"));
  // The cap is inclusive: 100000 bytes pass a cap of 100000, but with 99999 the read is refused
  // outright instead of returning a shortened text.
  EXPECT_EQ(failureErrno(readRegularFile(dir / "report.json", 99999)), EFBIG);

  TestSupport::writeFile(dir / "empty.json", "");
  // A cap of 0 still admits an empty file, since 0 bytes do not exceed it.
  auto empty = readRegularFile(dir / "empty.json", 0);
  ASSERT_TRUE(std::holds_alternative<std::string>(empty));
  EXPECT_EQ(std::get<std::string>(empty), "");
}

// The file grows between its size check and the end of the read: the cap holds for what is read.
class GrowingFile : public StorrowCore::engine::FileSystem {
 public:
  explicit GrowingFile(fs::path path) : path_(std::move(path)) {}
  long read(int fd, void* buffer, std::size_t length) override {
    if (!grown_) {
      // Set before the append so that the file grows only once; growing on each read would keep
      // the end of the file out of reach.
      grown_ = true;
      // The unnamed stream is destroyed at the end of this statement, which flushes and closes it,
      // so the real read below already sees the longer file.
      std::ofstream(path_, std::ios::app) << std::string(200000, 'g');
    }
    return FileSystem::read(fd, buffer, length);
  }

 private:
  fs::path path_;
  bool grown_ = false;
};

TEST(RegularFileRead, AFileGrowingPastTheCapWhileReadIsRefused) {
  TempDir dir;
  TestSupport::writeFile(dir / "cache.json", "{}");
  GrowingFile growing(dir / "cache.json");
  StorrowCore::engine::ScopedFileSystem installed(growing);
  // The file has 2 bytes at first, well under the cap of 65536, and 200002 after the first read
  // call. A reader trusting the earlier size would miss this.
  EXPECT_EQ(failureErrno(readRegularFile(dir / "cache.json", 64 * 1024)), EFBIG);
}

// Network and FUSE file systems may answer any read with fewer bytes than asked.
class ShortReads : public StorrowCore::engine::FileSystem {
 public:
  long read(int fd, void* buffer, std::size_t length) override {
    // With at most 7 bytes a call, the 20000-byte file below needs at least 2858 reads, so a
    // reader that takes one short answer for the end is caught at once.
    return FileSystem::read(fd, buffer, std::min<std::size_t>(length, 7));
  }
  long readAt(int fd, void* buffer, std::size_t length, std::int64_t offset) override {
    return FileSystem::readAt(fd, buffer, std::min<std::size_t>(length, 7), offset);
  }
};

TEST(RegularFileRead, ShortReadsStillGiveEveryByteAndTheStatusIsTheFilesNow) {
  TempDir dir;
  TestSupport::writePatternFile(dir / "A001.MOV", 20000, 3);
  // Taken before the short reads are installed, so the expected bytes do not depend on them.
  const std::string content = TestSupport::readFile(dir / "A001.MOV");
  ShortReads shortReads;
  StorrowCore::engine::ScopedFileSystem installed(shortReads);

  auto whole = readRegularFile(dir / "A001.MOV", 20000);
  ASSERT_TRUE(std::holds_alternative<std::string>(whole));
  EXPECT_EQ(std::get<std::string>(whole), content);

  auto opened = StorrowCore::RegularFileReader::open(dir / "A001.MOV");
  auto& reader = std::get<StorrowCore::RegularFileReader>(opened);
  std::string piece(4096, '\0');
  // 15904 + 4096 = 20000, so this piece ends exactly at the end of the file and must come back
  // whole, although each call underneath gives 7 bytes at most.
  EXPECT_EQ(reader.readAt(piece.data(), piece.size(), 15904), 4096);
  EXPECT_EQ(piece, content.substr(15904));
  // Only 20000 - 19000 = 1000 bytes remain, so a count below the request means the end of the
  // file, not a short read. The rest of `piece` is not looked at.
  EXPECT_EQ(reader.readAt(piece.data(), piece.size(), 19000), 1000);  // the end comes first
  EXPECT_EQ(piece.substr(0, 1000), content.substr(19000));

  ASSERT_TRUE(reader.status());
  EXPECT_EQ(reader.status()->size, 20000u);
  std::ofstream(dir / "A001.MOV", std::ios::app) << "more";
  // The reader has been open since before the append, so 20000 + 4 shows that status() asks again
  // on each call and keeps no size from the opening.
  EXPECT_EQ(reader.status()->size, 20004u);
}

TEST(RegularFileRead, RefusesWhatIsNoRegularFileWithoutWaiting) {
  TempDir dir;
  TestSupport::writeFile(dir / "real.json", "{}");
  fs::create_symlink(dir / "real.json", dir / "link.json");
  ASSERT_EQ(::mkfifo((dir / "fifo.json").c_str(), 0600), 0);  // no writer: a blocking open would hang
  fs::create_directory(dir / "folder.json");
  // The link points at a good regular file, so ELOOP shows that it is refused for being a link and
  // not for what it leads to.
  const std::pair<const char*, int> cases[] = {
      {"link.json", ELOOP}, {"fifo.json", EINVAL}, {"folder.json", EISDIR}, {"missing.json", ENOENT}};
  for (auto [name, error] : cases) {
    auto read = readRegularFile(dir / name, 1024);
    EXPECT_EQ(failureErrno(read), error) << name;
    // The expectation above does not stop the test, so the variant is checked before its failure
    // is used.
    if (const auto* failure = std::get_if<FileFailure>(&read)) {
      EXPECT_EQ(failure->path, (dir / name).string());
    }
    EXPECT_TRUE(std::holds_alternative<FileFailure>(StorrowCore::RegularFileReader::open(dir / name))) << name;
  }
}

}  // namespace
