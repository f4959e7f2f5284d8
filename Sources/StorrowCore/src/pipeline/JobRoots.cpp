/*
 * Holds a run's directories open and compares identities to notice when a path leads somewhere
 * else: the constructor stores one identity per root, check reads them all again and throws at the
 * first difference, and checkSoon spares those reads while the last passed check is recent.
 */
#include "pipeline/JobRoots.h"

#include "StorrowCore/StorrowError.h"
#include "system/Guards.h"

namespace StorrowCore::engine {

JobRoots::JobRoots(std::filesystem::path sourceRoot, std::vector<std::filesystem::path> destinations)
    : sourceRoot_(std::move(sourceRoot)), destinations_(std::move(destinations)) {
  // Held before the identities are read, so the numbers read are the ones that last.
  held_.reserve(destinations_.size() + 1);
  held_.emplace_back(sourceRoot_);
  for (const auto& destination : destinations_) held_.emplace_back(destination);
  sourceIdentity_ = identity(sourceRoot_);
  for (const auto& destination : destinations_) destinationIdentities_.push_back(identity(destination));
}

void JobRoots::check() const {
  // Taken before the reads, so checkSoon counts the age from the start of the check; a check that
  // throws leaves checked_ as it was.
  const auto now = std::chrono::steady_clock::now();
  if (identity(sourceRoot_) != sourceIdentity_) throw StorrowError::changed(pathText(sourceRoot_));
  for (std::size_t i = 0; i < destinations_.size(); ++i)
    if (identity(destinations_[i]) != destinationIdentities_[i])
      throw StorrowError::changed(pathText(destinations_[i]));
  checked_ = now;
}

void JobRoots::checkSoon() const {
  if (std::chrono::steady_clock::now() - checked_ >= std::chrono::milliseconds(100)) check();
}

}  // namespace StorrowCore::engine
