// A FUSE test mount with power cuts: a backing folder of its own, mounted with a FusePowerCut, and
// brought back after a cut the way a disk comes back when the power returns, holding only what
// was synchronised. Make and use it on one thread (the cut itself may come from any).
#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "FuseMount.h"
#include "FusePowerCut.h"
#include "TempDir.h"

namespace TestSupport {

class FusePowerMount {
 public:
  // Mounts an empty backing folder; throws std::runtime_error when mounting fails.
  explicit FusePowerMount(FuseMountOptions options = {});

  // Where it is mounted now: a new folder after each restorePower().
  const std::filesystem::path& path() const { return mount_->path(); }
  std::filesystem::path operator/(std::string_view relative) const { return path() / relative; }
  FusePowerCut& power() { return *options_.power; }

  // Cuts the power if it is still on, unmounts (descriptors still open into the mount fail from
  // then on), drops everything that was not synchronised, and mounts the rest anew with the
  // power on and nothing counted.
  void restorePower();

 private:
  TempDir backing_;
  FuseMountOptions options_;
  std::unique_ptr<FuseMount> mount_;
};

}  // namespace TestSupport
