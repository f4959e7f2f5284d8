// The file checksum loop: open without following links, 4 MiB reads into one buffer, a
// checkpoint before every read.
#include <cerrno>
#include <cstdlib>
#include <new>

#include "StorrowCore/StorrowEngine.h"
#include "checksums/Checksums.h"
#include "system/Guards.h"
#include "system/SystemError.h"

namespace StorrowCore {
namespace engine {
namespace {

// One page-aligned read buffer per call, reused for every piece.
class ReadBuffer {
 public:
  explicit ReadBuffer(std::size_t size) : data_(std::aligned_alloc(4096, size)) {
    if (data_ == nullptr) throw std::bad_alloc();
  }
  ~ReadBuffer() { std::free(data_); }
  ReadBuffer(const ReadBuffer&) = delete;
  ReadBuffer& operator=(const ReadBuffer&) = delete;
  void* data() const { return data_; }

 private:
  void* data_;
};

}  // namespace

std::string checksumOfFile(const std::filesystem::path& file, VerificationMode mode, CopyControl& control) {
  // Before the open: quick mode is refused even for a path that does not exist.
  std::unique_ptr<Hasher> hasher = makeHasher(mode);
  FileDescriptor descriptor = openRead(file);
  FileSystem& fs = FileSystem::current();
  // Only a hint to read ahead more; a file system that refuses it is read all the same.
  (void)fs.adviseSequential(descriptor.get());
  ReadBuffer buffer(checksumReadSize);
  std::int64_t offset = 0;
  for (;;) {
    control.checkpoint();
    long got = readFully(fs, descriptor.get(), buffer.data(), checksumReadSize);
    if (got < 0) throw ioError(pathText(file), errno);
    if (got == 0) break;
    offset += got;
    // Another hint: the device reads the next piece while this one is hashed.
    if (static_cast<std::size_t>(got) == checksumReadSize)
      (void)fs.adviseWillNeed(descriptor.get(), offset, static_cast<std::int64_t>(checksumReadSize));
    hasher->update(buffer.data(), static_cast<std::size_t>(got));
  }
  return hasher->finalize();
}

std::string hash(const std::filesystem::path& file, CopyControl& control) {
  return checksumOfFile(file, VerificationMode::sha256, control);
}

}  // namespace engine

std::string StorrowEngine::checksum(const std::filesystem::path& file, VerificationMode mode, CopyControl& control) {
  return engine::checksumOfFile(file, mode, control);
}

std::string StorrowEngine::sha256(const std::filesystem::path& file) {
  CopyControl control;
  return engine::hash(file, control);
}

}  // namespace StorrowCore
