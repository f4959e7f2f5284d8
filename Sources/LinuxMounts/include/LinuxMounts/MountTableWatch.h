// Watches the mount table of this process's namespace. The kernel marks /proc/self/mountinfo
// with POLLPRI (and POLLERR) whenever the table changes; the owner polls fd() in its own loop
// (a QSocketNotifier of type Exception, or poll()) and calls takeChanges() when it wakes. The
// table as it is when the watch opens is the baseline: only later changes are reported. One
// thread at a time.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "LinuxMounts/MountChanges.h"

namespace LinuxMounts {

class MountTableWatch {
 public:
  MountTableWatch(std::filesystem::path mountTable, MountPointFilter counts);
  ~MountTableWatch();
  MountTableWatch(const MountTableWatch&) = delete;
  MountTableWatch& operator=(const MountTableWatch&) = delete;

  // Opens the table and reads the baseline; false when it cannot be opened or read.
  bool open();
  bool isOpen() const { return fd_ >= 0; }
  int fd() const { return fd_; }

  // Reads the table again and reports what changed since the last reading. A failed read
  // reports nothing and keeps the last reading.
  std::vector<MountChange> takeChanges();

 private:
  std::optional<std::vector<MountEntry>> readTable() const;

  std::filesystem::path mountTable_;
  MountPointFilter counts_;
  int fd_ = -1;
  std::vector<MountEntry> table_;
};

}  // namespace LinuxMounts
