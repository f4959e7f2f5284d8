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
  std::int64_t offset = 0;
  for (;;) {
    control.checkpoint();
    long got = readFully(fs, input.get(), buffer.data(), IoBuffer::size);
    if (got < 0) throw ioError(pathText(file), errno);
    if (got == 0) break;
    // A file that fills a whole piece is read on in larger pieces (the kernel's own read-ahead
    // covers a smaller one), and the device reads the next piece while this one is hashed.
    if (static_cast<std::size_t>(got) == IoBuffer::size) {
      if (offset == 0) fs.adviseSequential(input.get());
      fs.adviseWillNeed(input.get(), offset + got, IoBuffer::size);
    }
    offset += got;
    hasher->update(buffer.data(), static_cast<std::size_t>(got));
    // A short piece met the end of the file: another read would only find it again (a pause
    // or cancel still takes effect where its check point was).
    if (static_cast<std::size_t>(got) < IoBuffer::size) {
      control.checkpoint();
      break;
    }
  }
  return hasher->finalize();
}

}  // namespace StorrowCore::engine
