#include "checksums/MediumChecksum.h"

#include <cerrno>

#include "checksums/Checksums.h"
#include "system/Guards.h"
#include "system/SystemError.h"

namespace StorrowCore::engine {

std::string checksumFromMedium(const std::filesystem::path& file, VerificationMode mode, CopyControl& control,
                               IoBuffer& buffer) {
  std::unique_ptr<Hasher> hasher = makeHasher(mode);  // quick is refused before anything is opened
  FileDescriptor input = openRead(file);
  FileSystem& fs = FileSystem::current();
  // Hints only: a failure changes where the bytes come from, never which bytes they are.
  fs.dropCachedPages(input.get());
  fs.adviseSequential(input.get());
  std::int64_t offset = 0;
  for (;;) {
    control.checkpoint();
    long got = readFully(fs, input.get(), buffer.data(), IoBuffer::size);
    if (got < 0) throw ioError(pathText(file), errno);
    if (got == 0) break;
    offset += got;
    // The device reads the next piece while this one is hashed.
    if (static_cast<std::size_t>(got) == IoBuffer::size) fs.adviseWillNeed(input.get(), offset, IoBuffer::size);
    hasher->update(buffer.data(), static_cast<std::size_t>(got));
  }
  return hasher->finalize();
}

}  // namespace StorrowCore::engine
