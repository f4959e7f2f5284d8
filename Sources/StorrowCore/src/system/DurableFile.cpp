// Whole-file reads and durable replacement for the libraries built on the engine, over the
// engine's file-system seam.
#include "StorrowCore/DurableFile.h"

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <new>

#include "system/FileSystem.h"
#include "system/FolderSync.h"
#include "system/SystemError.h"

namespace StorrowCore {
namespace {

using engine::FileSystem;
using engine::OpenFor;

// Call it straight after the failed call, because it reads errno.
FileFailure failureNow(const std::filesystem::path& path) { return FileFailure{path.string(), errno}; }

// The folder a bare file name lives in.
std::filesystem::path folderOf(const std::filesystem::path& target) {
  // A bare name such as "state.json" has an empty parent, which could not be opened for the folder
  // flush in commit; "." names the same folder.
  std::filesystem::path folder = target.parent_path();
  return folder.empty() ? std::filesystem::path(".") : folder;
}

}  // namespace

std::string FileFailure::text() const { return engine::systemErrorMessage(path, errorNumber); }

std::variant<RegularFileReader, FileFailure> RegularFileReader::open(const std::filesystem::path& path) noexcept {
  try {
    FileSystem& fs = FileSystem::current();
    // The descriptor closes itself on each early return below. A FIFO opens without waiting for a
    // writer and is then turned away by the type check, which looks at the opened file rather than
    // at the path again.
    FileDescriptor fd(fs.open(path.string(), OpenFor::readNonBlocking));
    if (!fd.valid()) return failureNow(path);
    struct stat status {};
    if (fs.fstat(fd.get(), &status) != 0) return failureNow(path);
    if (!S_ISREG(status.st_mode)) return FileFailure{path.string(), S_ISDIR(status.st_mode) ? EISDIR : EINVAL};
    return RegularFileReader(std::move(fd), static_cast<std::uint64_t>(status.st_size));
  } catch (...) {
    // An exception leaving a noexcept function would end the process, so it is reported as ENOMEM
    // instead.
    return FileFailure{path.string(), ENOMEM};
  }
}

long RegularFileReader::read(void* buffer, std::size_t length) noexcept {
  FileSystem& fs = FileSystem::current();
  for (;;) {
    // Only an interrupted call is repeated. A short read goes back to the caller as it is, and 0
    // means the end of the file.
    long got = fs.read(fd_.get(), buffer, length);
    if (got >= 0 || errno != EINTR) return got;
  }
}

long RegularFileReader::readAt(void* buffer, std::size_t length, std::uint64_t offset) noexcept {
  // Unlike read, this goes on until `length` bytes or the end of the file, and it leaves the
  // position that read uses alone.
  return engine::readFully(FileSystem::current(), fd_.get(), buffer, length, static_cast<std::int64_t>(offset));
}

std::optional<RegularFileReader::Status> RegularFileReader::status() const noexcept {
  struct stat status {};
  if (FileSystem::current().fstat(fd_.get(), &status) != 0) return std::nullopt;
  return Status{static_cast<std::uint64_t>(status.st_size),
                dateFromTimespec(status.st_mtim.tv_sec, status.st_mtim.tv_nsec)};
}

std::variant<std::string, FileFailure> readRegularFile(const std::filesystem::path& path,
                                                       std::uint64_t maxBytes) noexcept {
  try {
    auto opened = RegularFileReader::open(path);
    if (auto* failed = std::get_if<FileFailure>(&opened)) return std::move(*failed);
    auto& reader = std::get<RegularFileReader>(opened);
    // Refused before the reserve below, so an oversized file costs no memory. A file of exactly
    // maxBytes passes.
    if (reader.sizeAtOpen() > maxBytes) return FileFailure{path.string(), EFBIG};
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(reader.sizeAtOpen()));
    std::array<char, 64 * 1024> chunk;
    for (;;) {
      long got = reader.read(chunk.data(), chunk.size());
      if (got < 0) return failureNow(path);
      // The end comes from a read of 0, not from the size at open, which only sizes the
      // reservation; a file that shrank or grew yields what was really read.
      if (got == 0) return bytes;
      // The file may grow while it is read; the cap holds for what is read.
      if (bytes.size() + static_cast<std::uint64_t>(got) > maxBytes) return FileFailure{path.string(), EFBIG};
      bytes.append(chunk.data(), static_cast<std::size_t>(got));
    }
  } catch (...) {
    return FileFailure{path.string(), ENOMEM};
  }
}

// The bytes go to a hidden temporary beside the target, for "a.json" a name of the form
// ".a.json.<uuid>.tmp". Being in the same folder lets commit put it in place with a plain rename,
// and until then the target keeps its old content.
std::variant<DurableFileWriter, FileFailure> DurableFileWriter::create(const std::filesystem::path& target) noexcept {
  try {
    FileSystem& fs = FileSystem::current();
    std::string name = ".";
    name += target.filename().string();
    name += '.';
    name += fs.newUuid();
    name += ".tmp";
    // A link is neither followed nor replaced, as nothing is opened through one.
    struct stat status {};
    // A failed lstat is passed over, since a target that does not exist yet is allowed.
    if (fs.lstat(target.string(), &status) == 0 && S_ISLNK(status.st_mode)) return FileFailure{target.string(), ELOOP};
    std::filesystem::path temporary = target.parent_path() / name;
    FileDescriptor fd(fs.open(temporary.string(), OpenFor::createShared));
    if (!fd.valid()) return failureNow(target);
    return DurableFileWriter(target, std::move(temporary), std::move(fd));
  } catch (...) {
    return FileFailure{target.string(), ENOMEM};
  }
}

DurableFileWriter::DurableFileWriter(DurableFileWriter&& other) noexcept
    : target_(std::move(other.target_)),
      temporary_(std::move(other.temporary_)),
      fd_(std::move(other.fd_)),
      failure_(std::move(other.failure_)) {
  // A moved-from path need not be empty. Without this the old object's destructor could unlink the
  // temporary that the new writer still uses.
  other.temporary_.clear();
}

// A writer dropped without a successful commit removes its temporary and leaves the target
// untouched.
DurableFileWriter::~DurableFileWriter() {
  fd_.reset();
  if (!temporary_.empty()) FileSystem::current().unlink(temporary_.string());
}

// The first failure is kept: later writes return false without writing, and commit returns that
// failure instead of publishing a file with a gap.
bool DurableFileWriter::write(const void* data, std::size_t length) noexcept {
  if (failure_ || !fd_.valid()) return false;
  if (engine::writeFully(FileSystem::current(), fd_.get(), data, length) == 0) return true;
  failure_ = failureNow(target_);
  return false;
}

// The order matters: the data is synced before the rename, so the target's name never leads to
// content that was not flushed, and the folder is synced last so that the new name lasts too.
// Failures up to the rename leave the old target in place; one from the final folder flush comes
// when the target is already replaced.
std::optional<FileFailure> DurableFileWriter::commit() noexcept {
  FileSystem& fs = FileSystem::current();
  // The failure is built by the caller before this runs, so the close and unlink here cannot
  // overwrite its errno.
  auto giveUp = [&](FileFailure failure) {
    fd_.reset();
    if (!temporary_.empty()) fs.unlink(temporary_.string());
    temporary_.clear();
    return failure;
  };
  if (failure_) return giveUp(*failure_);
  if (!fd_.valid()) return giveUp(FileFailure{target_.string(), EBADF});  // committed before
  if (fs.fsync(fd_.get()) != 0) return giveUp(failureNow(target_));
  // A close that fails after a successful fsync may still mean lost data (NFS): refuse it.
  if (fs.close(fd_.release()) != 0) return giveUp(failureNow(target_));
  if (fs.rename(temporary_.string(), target_.string()) != 0) return giveUp(failureNow(target_));
  // The temporary's name is gone after the rename; clearing it keeps the destructor from unlinking
  // that path.
  temporary_.clear();
  return flushFolder(folderOf(target_));
}

// No value means success, which includes a file system that cannot sync folders, as syncFolder
// returns 0 there.
std::optional<FileFailure> flushFolder(const std::filesystem::path& folder) noexcept {
  try {
    // Through "folder/.": the seam never follows a link in the last component, and a state or
    // reports folder that is itself a link is the user's to have.
    if (int error = engine::syncFolder(FileSystem::current(), (folder / ".").string()); error != 0)
      return FileFailure{folder.string(), error};
    return std::nullopt;
  } catch (...) {
    return FileFailure{folder.string(), ENOMEM};
  }
}

std::optional<FileFailure> writeFileDurably(const std::filesystem::path& target, std::string_view bytes) noexcept {
  auto created = DurableFileWriter::create(target);
  if (auto* failed = std::get_if<FileFailure>(&created)) return std::move(*failed);
  auto& writer = std::get<DurableFileWriter>(created);
  // The result can be ignored because commit reports a failed write.
  writer.write(bytes.data(), bytes.size());
  return writer.commit();
}

}  // namespace StorrowCore
