#include "LinuxMounts/MountTableWatch.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <string>

namespace LinuxMounts {

MountTableWatch::MountTableWatch(std::filesystem::path mountTable, MountPointFilter counts)
    : mountTable_(std::move(mountTable)), counts_(std::move(counts)) {}

MountTableWatch::~MountTableWatch() {
  if (fd_ >= 0) ::close(fd_);
}

bool MountTableWatch::open() {
  if (fd_ >= 0) return true;
  fd_ = ::open(mountTable_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) return false;
  // The first read also takes the descriptor's "seen" mark, so only later changes wake us.
  auto table = readTable();
  if (!table) {
    ::close(fd_);
    fd_ = -1;
    return false;
  }
  table_ = std::move(*table);
  return true;
}

std::optional<std::vector<MountEntry>> MountTableWatch::readTable() const {
  // The table is read from the watched descriptor itself, from its start each time.
  if (::lseek(fd_, 0, SEEK_SET) < 0) return std::nullopt;
  std::string text;
  std::array<char, 16 * 1024> chunk{};
  while (true) {
    ssize_t got = ::read(fd_, chunk.data(), chunk.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    if (got == 0) break;
    text.append(chunk.data(), static_cast<std::size_t>(got));
  }
  return parseMountInfo(text);
}

std::vector<MountChange> MountTableWatch::takeChanges() {
  if (fd_ < 0) return {};
  auto table = readTable();
  if (!table) return {};
  auto changes = mountChanges(table_, *table, counts_);
  table_ = std::move(*table);
  return changes;
}

}  // namespace LinuxMounts
