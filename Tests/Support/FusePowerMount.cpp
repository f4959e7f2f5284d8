/*
 * Remounts one backing folder with the same FusePowerCut after each cut.
 */
#include "FusePowerMount.h"

namespace TestSupport {

FusePowerMount::FusePowerMount(FuseMountOptions options) : options_(std::move(options)) {
  if (!options_.power) options_.power = std::make_shared<FusePowerCut>();
  mount_ = std::make_unique<FuseMount>(backing_.path(), options_);
}

void FusePowerMount::restorePower() {
  options_.power->cut();
  // restore() rewrites the backing folder, so nothing may be mounted on it by then.
  mount_.reset();
  options_.power->restore(backing_.path());
  mount_ = std::make_unique<FuseMount>(backing_.path(), options_);
}

}  // namespace TestSupport
