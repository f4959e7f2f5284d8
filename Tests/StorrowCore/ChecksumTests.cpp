// File checksums through StorrowEngine: every mode against the system's own tools on files
// around the read and chunk boundaries, and the refusals, read errors, cancel and pause.
#include <gtest/gtest.h>

#include <stdio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <thread>

#include "StorrowCore/StorrowEngine.h"
#include "TempDir.h"
#include "checksums/Checksums.h"
#include "system/FileSystem.h"

using StorrowCore::CopyControl;
using StorrowCore::StorrowEngine;
using StorrowCore::StorrowError;
using StorrowCore::VerificationMode;
using TestSupport::TempDir;
namespace engine = StorrowCore::engine;

namespace {

// The read, cancel and pause tests count on the checksum loop handling a file in pieces of this
// size. A file of 2 * mebibytes4 + 1 bytes therefore takes three pieces: 4194304, 4194304 and 1.
constexpr std::size_t mebibytes4 = 4194304;

// The first word a command prints, or "" when it fails.
std::string firstWordOf(const std::string& command) {
  // popen hands the command to a shell, which makes the quoting and the redirection work. A tool
  // that isn't installed still gives a valid pipe here and shows up only in the exit status.
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return "";
  std::string output;
  char buffer[256];
  while (fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  // The status is nonzero when the shell can't find the tool or the tool fails, so partial output
  // is never taken for a checksum.
  if (pclose(pipe) != 0) return "";
  // Without a separator find_first_of gives npos, and substr then keeps the whole output.
  return output.substr(0, output.find_first_of(" \t\n"));
}

// The system's tool for a mode: the reference the engine's result must equal.
std::string toolChecksum(VerificationMode mode, const std::filesystem::path& file) {
  // The single quotes stop the shell from splitting the path at spaces. Error text is dropped
  // because a failure already comes back as an empty string.
  const std::string quoted = std::string("'").append(file.string()).append("' 2>/dev/null");
  switch (mode) {
    case VerificationMode::sha256: return firstWordOf("sha256sum " + quoted);
    case VerificationMode::md5: return firstWordOf("md5sum " + quoted);
    // -H1 selects the 64-bit XXH64 algorithm.
    case VerificationMode::xxh64: return firstWordOf("xxhsum -H1 " + quoted);
    case VerificationMode::blake3: return firstWordOf("b3sum --no-names " + quoted);
    case VerificationMode::quick: break;
  }
  return "";
}

// The modes that produce a checksum; quick is left out because it throws. A mode added here also
// needs a case in toolChecksum, or the empty reference stops the boundary test.
constexpr VerificationMode contentModes[] = {VerificationMode::sha256, VerificationMode::md5, VerificationMode::xxh64,
                                             VerificationMode::blake3};

// Runs the call and hands back its StorrowError for comparison. An exception of another type
// passes through and fails the test in GoogleTest. When nothing is thrown, the failure is recorded
// and a text that no test expects is returned.
template <typename Call>
StorrowError errorOf(Call call) {
  try {
    call();
  } catch (const StorrowError& error) {
    return error;
  }
  ADD_FAILURE() << "no StorrowError was thrown";
  return StorrowError::io("<nothing thrown>");
}

// The real file system, counting what the checksum loop asks of it; `onRead` runs before
// each read and may make it fail.
class WatchedFileSystem : public engine::FileSystem {
 public:
  int open(const std::string& path, engine::OpenFor how) override {
    ++opens;
    return FileSystem::open(path, how);
  }
  int close(int fd) override {
    ++closes;
    return FileSystem::close(fd);
  }
  int lstat(const std::string& path, struct stat* status) override {
    ++lstats;
    return FileSystem::lstat(path, status);
  }
  long read(int fd, void* buffer, std::size_t length) override {
    ++reads;
    // The read is counted before the hook runs, so the hook sees its own read's number. A false
    // result imitates a failed read(2), -1 with errno set, and leaves the file position alone.
    if (onRead && !onRead()) {
      errno = EIO;
      return -1;
    }
    long got = FileSystem::read(fd, buffer, length);
    // Added only after the real read returns, so inside onRead the total covers earlier reads
    // alone. End of file (0) and errors (-1) add nothing; a cast -1 would wrap to a huge size.
    if (got > 0) bytesRead += static_cast<std::size_t>(got);
    return got;
  }
  int adviseSequential(int fd) override {
    ++advices;
    if (refuseAdvice) {
      errno = ESPIPE;
      return -1;
    }
    return FileSystem::adviseSequential(fd);
  }

  // While empty, every read goes through. Set it before a worker thread starts, since assigning a
  // std::function isn't synchronized.
  std::function<bool()> onRead;  // false fails this read with EIO
  bool refuseAdvice = false;
  // Atomic because the pause test polls them from its own thread while the worker is reading.
  std::atomic<int> opens{0}, closes{0}, lstats{0}, reads{0}, advices{0};
  std::atomic<std::size_t> bytesRead{0};
};

// GoogleTest builds a new fixture for each test, so the counters start at zero and the directory
// is fresh. The tests that watch calls put `watched` in place with ScopedFileSystem.
class FileChecksum : public ::testing::Test {
 protected:
  TempDir dir;
  WatchedFileSystem watched;
};

}  // namespace

TEST_F(FileChecksum, EveryModeMatchesTheSystemToolsAroundEveryBoundary) {
  // 31 to 33 straddle XXH64's 32-byte stripe, 1024 and 1025 BLAKE3's chunk, and the 4 MiB sizes
  // one read. The last, 9449529 bytes, is two full pieces and 1060921 bytes more.
  const std::size_t sizes[] = {
      0, 1, 31, 32, 33, 1024, 1025, mebibytes4 - 1, mebibytes4, mebibytes4 + 1, 9 * 1048576 + 12345};
  CopyControl control;
  unsigned seed = 1;
  for (std::size_t size : sizes) {
    const auto file = dir / ("random-" + std::to_string(size));
    TestSupport::writePatternFile(file, size, seed++);
    for (VerificationMode mode : contentModes) {
      SCOPED_TRACE(std::string(rawValue(mode)) + " of " + std::to_string(size) + " bytes");
      const std::string expected = toolChecksum(mode, file);
      // ASSERT leaves the whole test at once, so a missing tool is reported as such and not as a
      // wrong checksum.
      ASSERT_FALSE(expected.empty()) << "the reference tool did not run";
      EXPECT_EQ(StorrowEngine::checksum(file, mode, control), expected);
    }
    EXPECT_EQ(StorrowEngine::sha256(file), toolChecksum(VerificationMode::sha256, file));
  }
}

TEST_F(FileChecksum, EmptyFileGivesEachStandardsEmptyValue) {
  const auto file = dir / "empty";
  TestSupport::writeFile(file, "");
  CopyControl control;
  EXPECT_EQ(StorrowEngine::checksum(file, VerificationMode::sha256, control),
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(StorrowEngine::checksum(file, VerificationMode::md5, control), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(StorrowEngine::checksum(file, VerificationMode::xxh64, control), "ef46db3751d8e999");
  EXPECT_EQ(StorrowEngine::checksum(file, VerificationMode::blake3, control),
            "af1349b9f5f9a1a6a0404dea36dcc9499bcb25c9adc112b7cc9a93cae41f3262");
}

TEST_F(FileChecksum, Xxh64TextKeepsItsLeadingZero) {
  const auto file = dir / "pattern-129";
  // This input's hash has 0 as its top hex digit, so text printed without padding would have 15
  // digits, not 16.
  TestSupport::writePatternFile(file, 129);
  CopyControl control;
  EXPECT_EQ(StorrowEngine::checksum(file, VerificationMode::xxh64, control), "0ba25dfd6e891fcf");
}

TEST_F(FileChecksum, PrivateHashIsSha256WhateverTheMode) {
  const auto file = dir / "abc";
  TestSupport::writeFile(file, "abc");
  CopyControl control;
  EXPECT_EQ(engine::hash(file, control), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST_F(FileChecksum, QuickModeFailsBeforeTouchingTheFile) {
  const auto existing = dir / "clip.mov";
  TestSupport::writeFile(existing, "frames");
  engine::ScopedFileSystem scoped(watched);
  CopyControl control;
  // Both files must give the same error: if the path were looked at first, the missing one would
  // fail with the system's text instead.
  for (const auto& file : {existing, dir / "missing.mov"}) {
    EXPECT_EQ(errorOf([&] { StorrowEngine::checksum(file, VerificationMode::quick, control); }),
              StorrowError::invalidConfiguration("快速模式不生成校验码"));
  }
  EXPECT_EQ(watched.lstats.load(), 0);
  EXPECT_EQ(watched.opens.load(), 0);
}

TEST_F(FileChecksum, SymbolicLinksAreRefusedAndNotFollowed) {
  const auto target = dir / "real" / "clip.mov";
  TestSupport::writeFile(target, "frames");
  std::filesystem::create_symlink(target, dir / "link.mov");
  std::filesystem::create_directory_symlink(dir / "real", dir / "linked-folder");
  engine::ScopedFileSystem scoped(watched);
  CopyControl control;
  struct Case {
    std::filesystem::path file;
    std::filesystem::path refused;  // the link's own path
  };
  // In the first case the link is the file itself, in the second a folder above it. The error must
  // name the link, so asking for linked-folder/clip.mov reports linked-folder.
  for (const Case& c :
       {Case{dir / "link.mov", dir / "link.mov"}, Case{dir / "linked-folder" / "clip.mov", dir / "linked-folder"}}) {
    SCOPED_TRACE(c.file.string());
    EXPECT_EQ(errorOf([&] { StorrowEngine::checksum(c.file, VerificationMode::blake3, control); }),
              StorrowError::unsafePath(c.refused.string()));
    EXPECT_EQ(errorOf([&] { StorrowEngine::sha256(c.file); }), StorrowError::unsafePath(c.refused.string()));
  }
  EXPECT_EQ(watched.opens.load(), 0);
}

TEST_F(FileChecksum, MissingFileFailsWithTheSystemText) {
  const auto file = dir / "missing.mov";
  CopyControl control;
  EXPECT_EQ(errorOf([&] { StorrowEngine::checksum(file, VerificationMode::md5, control); }),
            StorrowError::io(file.string() + "：No such file or directory"));
}

TEST_F(FileChecksum, ReadErrorCarriesPathAndSystemTextAndClosesTheFile) {
  const auto file = dir / "clip.mov";
  TestSupport::writePatternFile(file, mebibytes4 + 10, 7);
  // With mebibytes4 + 10 bytes the first read can fill a whole piece, so the failure comes after
  // some data has been hashed.
  watched.onRead = [&] { return watched.reads < 2; };  // the second read fails
  engine::ScopedFileSystem scoped(watched);
  CopyControl control;
  EXPECT_EQ(errorOf([&] { StorrowEngine::checksum(file, VerificationMode::xxh64, control); }),
            StorrowError::io(file.string() + "：Input/output error"));
  EXPECT_EQ(watched.opens.load(), 1);
  // Exactly one close shows that the error path neither leaks the descriptor nor closes it twice.
  EXPECT_EQ(watched.closes.load(), 1);
}

TEST_F(FileChecksum, RefusedReadAheadHintIsHarmless) {
  const auto file = dir / "clip.mov";
  TestSupport::writeFile(file, "abc");
  watched.refuseAdvice = true;
  engine::ScopedFileSystem scoped(watched);
  CopyControl control;
  EXPECT_EQ(StorrowEngine::checksum(file, VerificationMode::md5, control), "900150983cd24fb0d6963f7d28e17f72");
  // Shows that the hint was really asked for and refused, so the right checksum above was reached
  // in spite of it.
  EXPECT_EQ(watched.advices.load(), 1);
}

TEST_F(FileChecksum, CancelBeforeTheFirstReadReadsNothing) {
  const auto file = dir / "clip.mov";
  TestSupport::writeFile(file, "frames");
  engine::ScopedFileSystem scoped(watched);
  CopyControl control;
  control.cancel();
  EXPECT_TRUE(errorOf([&] { StorrowEngine::checksum(file, VerificationMode::sha256, control); }).isCancelled());
  EXPECT_EQ(watched.reads.load(), 0);
  // Compared with each other, not with a fixed number, so the test holds whether the cancel is
  // noticed before or after the file is opened.
  EXPECT_EQ(watched.closes.load(), watched.opens.load());
}

TEST_F(FileChecksum, CancelWhileHashingStopsAtTheNextPiece) {
  const auto file = dir / "clip.mov";
  TestSupport::writePatternFile(file, 2 * mebibytes4 + 1, 3);
  engine::ScopedFileSystem scoped(watched);
  for (VerificationMode mode : contentModes) {
    SCOPED_TRACE(std::string(rawValue(mode)));
    CopyControl control;
    // The hook refers to this round's control, so it must be replaced in each round before the
    // checksum starts.
    watched.onRead = [&] {
      control.cancel();  // the user presses stop while the first piece is being read
      return true;
    };
    // The count runs on across modes; without the reset the second mode would end at 8388608.
    watched.bytesRead = 0;
    EXPECT_TRUE(errorOf([&] { StorrowEngine::checksum(file, mode, control); }).isCancelled());
    EXPECT_EQ(watched.bytesRead.load(), mebibytes4) << "the first piece is read whole, then nothing more";
  }
  EXPECT_EQ(watched.closes.load(), watched.opens.load());
}

TEST_F(FileChecksum, PauseHoldsTheNextReadUntilResumed) {
  const auto file = dir / "clip.mov";
  TestSupport::writePatternFile(file, 2 * mebibytes4 + 1, 5);
  const std::string expected = toolChecksum(VerificationMode::blake3, file);
  CopyControl control;
  std::atomic<bool> paused{false}, resumed{false}, readWhilePaused{false};
  watched.onRead = [&] {
    // exchange returns the old value, so only the first read pauses. Later reads go to the check
    // below, where the byte count excuses reads that are still filling the first piece.
    if (!paused.exchange(true)) {
      control.pause();  // the user pauses while the first piece is being read
    } else if (!resumed && watched.bytesRead >= mebibytes4) {
      readWhilePaused = true;  // a read of the second piece before the resume
    }
    return true;
  };
  engine::ScopedFileSystem scoped(watched);
  std::string result;
  // The checksum needs its own thread because it blocks while paused, and this thread has to
  // resume it.
  std::thread worker([&] { result = StorrowEngine::checksum(file, VerificationMode::blake3, control); });
  while (watched.bytesRead < mebibytes4) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // Give a worker that ignored the pause time to read on; a correct one waits however long.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(watched.bytesRead.load(), mebibytes4);
  // Set before resume(), or the worker's next read could still see false and be reported as a read
  // during the pause.
  resumed = true;
  control.resume();
  // After the join `result` can be read without a race, and no read is left to change
  // readWhilePaused.
  worker.join();
  EXPECT_FALSE(readWhilePaused);
  EXPECT_EQ(result, expected);
}
