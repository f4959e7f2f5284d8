// The model's seam to mount and unmount notifications. The Linux layer watches the mount
// table; tests deliver events by hand. start() and the handler run on the main thread.
#pragma once

#include <filesystem>
#include <functional>

namespace Quillmere {

struct VolumeEvent {
  enum class Kind { mounted, unmounted };
  Kind kind = Kind::mounted;
  std::filesystem::path mountPoint;

  friend bool operator==(const VolumeEvent&, const VolumeEvent&) = default;
};

class VolumeNotifications {
 public:
  virtual ~VolumeNotifications() = default;

  // Starts delivering events to `handler`, in the order they happened, for as long as this
  // object lives. A second call replaces the handler.
  virtual void start(std::function<void(const VolumeEvent&)> handler) = 0;
};

}  // namespace Quillmere
