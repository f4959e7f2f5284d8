#include "pipeline/VerifiedPublish.h"

#include <cerrno>

#include "EngineTexts.h"
#include "StorrowCore/StorrowError.h"
#include "checksums/MediumChecksum.h"
#include "pipeline/StepRead.h"
#include "system/Guards.h"
#include "system/SystemError.h"

namespace StorrowCore::engine {
namespace {

// Removes a target the compatible path created when that path fails, but only while the
// name still holds the file created here: another program's file moved onto the name stays.
class CreatedTargetGuard {
 public:
  CreatedTargetGuard(std::string target, const FileDescriptor& output, const FileDescriptor& reading)
      : target_(std::move(target)), output_(output), reading_(reading) {}
  CreatedTargetGuard(const CreatedTargetGuard&) = delete;
  CreatedTargetGuard& operator=(const CreatedTargetGuard&) = delete;
  ~CreatedTargetGuard() {
    if (!armed_) return;
    FileSystem& fs = FileSystem::current();
    // Whichever descriptor of the created file is still open names it (the output one is
    // gone after a failed close).
    const int fd = output_.valid() ? output_.get() : reading_.get();
    struct stat held {
    }, atPath{};
    if (fd < 0 || fs.fstat(fd, &held) != 0 || fs.lstat(target_, &atPath) != 0) return;
    if (held.st_dev == atPath.st_dev && held.st_ino == atPath.st_ino) fs.unlink(target_);
  }
  void disarm() { armed_ = false; }

 private:
  std::string target_;
  const FileDescriptor& output_;
  const FileDescriptor& reading_;
  bool armed_ = true;
};

void checkDevices(const PublishOptions& options) {
  if (options.checkDevices) options.checkDevices();
}

// Opened before the rename, the descriptor follows the file to its new name. Invalid when the
// temporary cannot be opened.
FileDescriptor openPublished(const std::filesystem::path& temporary) {
  FileDescriptor published;
  if (int fd = FileSystem::current().open(pathText(temporary), OpenFor::read); fd >= 0) published = FileDescriptor(fd);
  return published;
}

const ExclusiveRename& renameFor(const PublishOptions& options) {
  static const ExclusiveRename system = defaultExclusiveRename;
  return options.exclusiveRename ? options.exclusiveRename : system;
}

// Exclusive create, filled from the temporary and checked; for volumes without a no-replace
// rename. The temporary stays for the caller to remove.
Publication publishByExclusiveCreate(const std::filesystem::path& temporary, const std::filesystem::path& target,
                                     CopyControl& control, IoBuffer& buffer, const PublishOptions& options) {
  FileSystem& fs = FileSystem::current();
  const std::string temporaryText = pathText(temporary);
  const std::string targetText = pathText(target);

  struct stat temporaryStatus = statInfo(temporary);
  if (!S_ISREG(temporaryStatus.st_mode)) throw StorrowError::unsafePath(temporaryText);
  const std::int64_t expectedSize = temporaryStatus.st_size;
  checkSpace(target.parent_path(), expectedSize);

  // O_EXCL | O_NOFOLLOW: an existing file or link under the name makes this fail, so nothing
  // is ever overwritten.
  int fd = fs.open(targetText, OpenFor::createExclusive);
  if (fd < 0) throw ioError(targetText, errno);
  FileDescriptor output(fd);
  struct stat created {};
  if (fs.fstat(output.get(), &created) != 0) {
    int error = errno;
    output.reset();
    throw ioError(targetText, error);
  }
  FileDescriptor reading;
  CreatedTargetGuard guard(targetText, output, reading);

  FileDescriptor input = openRead(temporary);
  fs.adviseSequential(input.get());
  std::int64_t total = 0;
  for (;;) {
    control.checkpoint();
    checkDevices(options);
    auto write = [&](const unsigned char* piece, std::size_t length) {
      if (writeFully(fs, output.get(), piece, length) != 0) throw ioError(targetText, errno);
    };
    long got = readStep(fs, input.get(), buffer.data(), IoBuffer::size, write);
    if (got < 0) throw ioError(temporaryText, errno);
    if (got == 0) break;
    fs.startWriteBack(output.get(), total, got);
    total += got;
    if (options.onChunk) options.onChunk(got);
  }
  // The temporary's date is the copy's, and must reach the medium with it. A failure is no
  // failure of the publication.
  fs.setModificationTime(output.get(), temporaryStatus.st_mtim.tv_sec, temporaryStatus.st_mtim.tv_nsec);
  if (fs.fsync(output.get()) != 0) throw ioError(targetText, errno);
  // The checks below must read what reached the medium, not the pages just written.
  fs.dropCachedPages(output.get());
  if (input.reset() != 0) throw ioError(temporaryText, errno);

  control.checkpoint();
  checkDevices(options);
  rejectLinks(target);
  struct stat held {};
  if (fs.fstat(output.get(), &held) != 0) throw ioError(targetText, errno);
  struct stat atPath = statInfo(target);
  if (atPath.st_dev != held.st_dev || atPath.st_ino != held.st_ino || total != expectedSize ||
      atPath.st_size != expectedSize)
    throw StorrowError::changed(targetText);
  // A read-only descriptor on the created file outlives the output descriptor, so the caller can
  // still tell whether the name holds this file. Kept only when it names the file written; the
  // checks above decide whether publishing succeeded, this one never fails it.
  if (int readFd = fs.open(targetText, OpenFor::read); readFd >= 0) {
    reading = FileDescriptor(readFd);
    struct stat readStatus {};
    if (fs.fstat(reading.get(), &readStatus) != 0 || readStatus.st_dev != held.st_dev ||
        readStatus.st_ino != held.st_ino)
      reading.reset();
  }

  std::optional<std::string> expected;
  VerificationMode mode = options.checksumMode;
  if (options.expectedChecksum) {
    expected = options.expectedChecksum;
  } else if (options.expectedSHA256) {
    expected = options.expectedSHA256;
    mode = VerificationMode::sha256;
  }
  if (expected && checksumFromMedium(target, mode, control, buffer) != *expected)
    throw StorrowError::io(std::string(texts::compatibleWriteHashMismatch) + targetText);

  control.checkpoint();
  checkDevices(options);
  if (output.reset() != 0) throw ioError(targetText, errno);
  guard.disarm();
  return {PublishingMethod::exclusiveCreateVerified, std::move(reading)};
}

}  // namespace

int defaultExclusiveRename(const std::filesystem::path& from, const std::filesystem::path& to) {
  return FileSystem::current().renameNoReplace(pathText(from), pathText(to));
}

bool exclusiveRenameUnsupported(int errorNumber) {
  // ENOTSUP and EOPNOTSUPP share a value on Linux; both are named so the set reads as meant.
  return errorNumber == EINVAL || errorNumber == ENOSYS || errorNumber == EOPNOTSUPP || errorNumber == ENOTSUP;
}

void checkBeforeRename(const std::filesystem::path& target, CopyControl& control, const PublishOptions& options) {
  control.checkpoint();
  if (!options.devicesJustChecked) checkDevices(options);
  rejectLinks(target);
}

Publication publishVerifiedFile(const std::filesystem::path& temporary, const std::filesystem::path& target,
                                CopyControl& control, IoBuffer& buffer, const PublishOptions& options) {
  checkBeforeRename(target, control, options);
  FileDescriptor published = openPublished(temporary);
  if (renameFor(options)(temporary, target) == 0)
    return {PublishingMethod::atomicExclusiveRename, std::move(published)};
  const int error = errno;
  if (!exclusiveRenameUnsupported(error)) {
    throw StorrowError::io(std::string(texts::exclusiveRenameFailedPrefix) + std::to_string(error) +
                           std::string(texts::exclusiveRenameFailedInfix) +
                           systemErrorMessage(pathText(target), error));
  }
  published.reset();
  return publishByExclusiveCreate(temporary, target, control, buffer, options);
}

std::optional<Publication> publishByRenameAlone(const std::filesystem::path& temporary,
                                                const std::filesystem::path& target, CopyControl& control,
                                                const PublishOptions& options) {
  control.checkpoint();
  if (!options.devicesJustChecked) checkDevices(options);
  rejectLinks(target.parent_path());
  FileDescriptor published = openPublished(temporary);
  if (!published.valid() || renameFor(options)(temporary, target) != 0) return std::nullopt;
  return Publication{PublishingMethod::atomicExclusiveRename, std::move(published)};
}

void removeIfStillPublished(const std::filesystem::path& output, const FileDescriptor& published) {
  if (!published.valid()) return;
  FileSystem& fs = FileSystem::current();
  struct stat held {
  }, atPath{};
  const std::string text = pathText(output);
  if (fs.fstat(published.get(), &held) != 0 || fs.lstat(text, &atPath) != 0) return;
  if (held.st_dev == atPath.st_dev && held.st_ino == atPath.st_ino) fs.unlink(text);
}

}  // namespace StorrowCore::engine
