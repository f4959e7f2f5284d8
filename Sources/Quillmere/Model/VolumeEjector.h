// The model's seam to unmounting and ejecting a disk. The Linux layer asks udisks2 over the
// system bus; tests use a fake that answers when told. Called on the main thread; the answer
// comes later, also on the main thread.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace Quillmere {

class VolumeEjector {
 public:
  virtual ~VolumeEjector() = default;

  // Nothing on success, else why it failed (a text for the message line).
  using Done = std::function<void(std::optional<std::string> failure)>;

  // Unmounts every file system of the disk that holds the volume mounted at `mountPoint`, then
  // powers the disk off or ejects its medium. Returns at once; `done` is called exactly once.
  virtual void eject(const std::filesystem::path& mountPoint, Done done) = 0;
};

}  // namespace Quillmere
