// The source root and destination roots of one pipeline run: held open for the run, their
// identities recorded at the start and compared again before every step, so a card or disk
// that was removed, swapped or re-mounted stops the job. The job's thread.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "system/HeldRoot.h"
#include "system/Snapshot.h"

namespace StorrowCore::engine {

class JobRoots {
 public:
  // Holds every root, then records the identity of each ("device:inode").
  // Throws StorrowError: io (cannot be opened or read), changed (not a directory).
  JobRoots(std::filesystem::path sourceRoot, std::vector<std::filesystem::path> destinations);

  // The device check: every root must still be the directory it was.
  // Throws StorrowError: changed(root path), io "root：system text".
  void check() const;
  // The device check where a swapped root only needs to be found soon, not at once: made when
  // the last check is a tenth of a second old, else nothing. Throws as check.
  void checkSoon() const;

  const std::filesystem::path& sourceRoot() const { return sourceRoot_; }
  const std::vector<std::filesystem::path>& destinations() const { return destinations_; }
  InodeNumbers sourceInodes() const { return held_.front().inodeNumbers(); }
  InodeNumbers destinationInodes(std::size_t index) const { return held_.at(index + 1).inodeNumbers(); }

 private:
  std::filesystem::path sourceRoot_;
  std::vector<std::filesystem::path> destinations_;
  std::vector<HeldRoot> held_;  // source first, then the destinations in order
  std::string sourceIdentity_;
  std::vector<std::string> destinationIdentities_;
  mutable std::chrono::steady_clock::time_point checked_;  // the last check that passed
};

}  // namespace StorrowCore::engine
