/*
 * Pairs each hash of a target with a status read after it, and accepts the content only when that
 * status shows the same times as the one before the hash. Identity and size are checked ahead of
 * the loop, so a swapped or resized file fails before its content is read. A differing checksum
 * ends the check at once; only moving times lead to another pass.
 */
#include "pipeline/TargetRecheck.h"

#include "EngineTexts.h"
#include "StorrowCore/StorrowError.h"
#include "checksums/MediumChecksum.h"
#include "system/Guards.h"

namespace StorrowCore::engine {
namespace {

constexpr int kHashPasses = 3;

// The change time counts too, because it moves even when a writer sets the modification time back.
bool sameTimes(const Snapshot& a, const Snapshot& b) {
  return a.seconds == b.seconds && a.nanos == b.nanos && a.changeSeconds == b.changeSeconds &&
         a.changeNanos == b.changeNanos;
}

}  // namespace

Snapshot verifiedTargetSnapshot(const std::filesystem::path& file, std::int64_t expectedSize,
                                const std::optional<std::string>& expectedHash, VerificationMode mode,
                                const std::optional<Snapshot>& baseline, CopyControl& control, IoBuffer& buffer,
                                InodeNumbers inodes, const std::optional<EarlierReading>& earlier) {
  const std::string path = pathText(file);
  const Snapshot first = regularFileSnapshot(file);
  if (baseline && (!sameFile(first, *baseline, inodes) || first.size != baseline->size))
    throw StorrowError::targetChanged(path, std::string(texts::reasonReplacedOrResized));
  if (first.size != expectedSize) throw StorrowError::targetChanged(path, std::string(texts::reasonSizeNotPlanned));

  Snapshot previous = first;
  for (int pass = 0; pass < kHashPasses; ++pass) {
    control.checkpoint();
    rejectLinks(file);
    // The change time is not compared, since the rename after that reading may have moved it. When
    // this holds, the first status is returned without a hash.
    const bool readEarlier = pass == 0 && earlier && expectedHash && earlier->checksum == *expectedHash &&
                             sameFile(earlier->state, first, inodes) && earlier->state.size == first.size &&
                             earlier->state.seconds == first.seconds && earlier->state.nanos == first.nanos;
    const bool hashes = mode != VerificationMode::quick && !readEarlier;
    if (hashes) {
      // A missing expected checksum proves nothing, so it counts as a mismatch.
      if (!expectedHash || checksumFromMedium(file, mode, control, buffer) != *expectedHash)
        throw StorrowError::targetChanged(path, std::string(texts::reasonHashMismatch));
    }
    // A pass that read nothing has nothing to hold still across: the status it would read now
    // is the one read just before it, with only the link check in between.
    const Snapshot reading = hashes ? regularFileSnapshot(file) : first;
    if (!sameFile(reading, first, inodes) || reading.size != expectedSize)
      throw StorrowError::targetChanged(path, std::string(texts::reasonReplacedWhileHashing));
    if (mode == VerificationMode::quick) return reading;
    // Times that held still across the hash mean nobody wrote while it was read.
    if (sameTimes(reading, previous)) return reading;
    // If the times move during the first hash and hold during the second, the second pass returns;
    // movement across all three ends in the error below.
    previous = reading;
  }
  throw StorrowError::targetChanged(path, std::string(texts::reasonKeptChanging));
}

}  // namespace StorrowCore::engine
