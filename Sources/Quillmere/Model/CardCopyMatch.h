// The result of recognising a mounted card as already copied and verified.
// Plain value; any thread.
#pragma once

namespace Quillmere {

struct CardCopyMatch {
  bool wholeCard = false;  // every file now on the card was copied (not only the job's scope)
  bool sampled = false;    // established by the quick signature check, not a full re-hash

  friend bool operator==(const CardCopyMatch&, const CardCopyMatch&) = default;
};

}  // namespace Quillmere
