// A real tmpfs mounted for one test (where this process may mount: as root in CI), unmounted
// when the object goes away. Tests skip themselves when mounting is not allowed.
#pragma once

#include <sys/mount.h>

#include <filesystem>

namespace PlatformTesting {

class ScratchMount {
 public:
  explicit ScratchMount(std::filesystem::path at) : path_(std::move(at)) {
    std::filesystem::create_directories(path_);
    mounted_ = ::mount("none", path_.c_str(), "tmpfs", 0, "size=1m") == 0;
  }
  ~ScratchMount() { unmount(); }
  ScratchMount(const ScratchMount&) = delete;
  ScratchMount& operator=(const ScratchMount&) = delete;

  bool mounted() const { return mounted_; }
  const std::filesystem::path& path() const { return path_; }
  void unmount() {
    if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
    mounted_ = false;
  }

 private:
  std::filesystem::path path_;
  bool mounted_ = false;
};

}  // namespace PlatformTesting
