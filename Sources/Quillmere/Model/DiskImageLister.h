// The model's seam to the mounted disk images, which look like ejectable volumes but are no
// cards. The Linux layer joins loop devices with the mount table; tests use a fake.
// Called on a background thread of the model; implementations must not touch the model.
#pragma once

#include <optional>
#include <set>
#include <string>

namespace Quillmere {

class DiskImageLister {
 public:
  virtual ~DiskImageLister() = default;

  // The mount points of every mounted disk image; none when they cannot be listed (the
  // model then keeps the exclusions it has).
  virtual std::optional<std::set<std::string>> mountPoints() = 0;
};

}  // namespace Quillmere
