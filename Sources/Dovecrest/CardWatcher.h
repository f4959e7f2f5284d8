// The watcher's work: it reads the mount table once as the baseline, then, whenever the table
// changes, judges every volume newly mounted below the media roots on its own (no memory of
// earlier volumes, no count) and starts the application for each camera card. A failed start
// writes the one log line and the watcher goes on. The seams are the mount table, the bus
// lookup, the launcher and the log. One thread.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "LinuxMounts/DiskBus.h"
#include "LinuxMounts/MountInfo.h"
#include "LinuxMounts/MountTableWatch.h"

namespace Dovecrest {

struct WatcherSeams {
  std::filesystem::path mountTable = "/proc/self/mountinfo";
  std::vector<std::filesystem::path> mediaRoots;
  std::function<LinuxMounts::DiskBus(const LinuxMounts::MountEntry&)> diskBus;
  // Starts the program detached; the failure's text, or none once it runs.
  std::function<std::optional<std::string>(const std::filesystem::path&)> launch;
  std::function<void(const std::string& line)> logError;
};

// "Could not open Tarnwick: " and the failure's text.
std::string openFailureLine(const std::string& failure);

class CardWatcher {
 public:
  CardWatcher(std::filesystem::path application, WatcherSeams seams);

  // Reads the baseline; false when the mount table cannot be read.
  bool open();

  // Reads the table again and handles what was mounted since the last reading.
  void handleTableChange();

  // Handles every change until `stopFd` becomes readable or hangs up (-1: for ever).
  void run(int stopFd = -1);

 private:
  void volumeMounted(const LinuxMounts::MountEntry& entry);

  std::filesystem::path application_;
  WatcherSeams seams_;
  LinuxMounts::MountTableWatch watch_;
};

}  // namespace Dovecrest
