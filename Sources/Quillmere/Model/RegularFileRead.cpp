#include "Model/RegularFileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace Quillmere {
namespace {

// The whole content, within the cap also when the file grows while it is read.
std::optional<std::string> readAll(int fd, std::uint64_t maxBytes) {
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || static_cast<std::uint64_t>(status.st_size) > maxBytes)
    return std::nullopt;
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(status.st_size));
  std::array<char, 64 * 1024> chunk{};
  while (true) {
    ssize_t got = ::read(fd, chunk.data(), chunk.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    if (got == 0) return bytes;
    if (bytes.size() + static_cast<std::uint64_t>(got) > maxBytes) return std::nullopt;
    bytes.append(chunk.data(), static_cast<std::size_t>(got));
  }
}

}  // namespace

std::optional<std::string> readRegularFile(const std::filesystem::path& path, std::uint64_t maxBytes) noexcept {
  // O_NONBLOCK: opening a FIFO planted at the path must not hang the reader.
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  std::optional<std::string> out;
  try {
    out = readAll(fd, maxBytes);
  } catch (...) {
    out.reset();
  }
  ::close(fd);
  return out;
}

}  // namespace Quillmere
