// The engine's streaming content hashes, one per content-hash verification mode, for the
// libraries built on the engine (the model's report digest and card signature). A hasher
// belongs to one thread.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "StorrowCore/Enumerations.h"

namespace StorrowCore {

// update() with pieces of any length (a length of 0 is allowed), then finalize() or
// finalizeBytes() once. The result does not depend on how the input was split.
class ContentHasher {
 public:
  virtual ~ContentHasher() = default;
  virtual void update(const void* data, std::size_t length) = 0;
  void update(std::string_view bytes) { update(bytes.data(), bytes.size()); }
  // The lower-case hex text of the mode (XXH64 as its 16-digit big-endian value).
  virtual std::string finalize() = 0;
  // The digest itself: the bytes finalize()'s text spells (32 for SHA-256).
  std::string finalizeBytes();
};

// A fresh hasher for a content-hash mode. Throws StorrowError::invalidConfiguration for quick
// (sizes only: no content hash).
std::unique_ptr<ContentHasher> makeContentHasher(VerificationMode mode);

}  // namespace StorrowCore
