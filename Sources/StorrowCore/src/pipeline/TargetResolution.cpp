/*
 * Walks candidate names for one file until one is free, the file turns out to be there already, or
 * the policy settles the conflict. Names claimed earlier in the run are dealt with before the disk
 * is looked at, and an existing file is compared by content before the policy is asked, so an
 * identical one is skipped under every policy. Both kinds of skip deliver their record and count
 * progress here, which is why the caller gets no target back.
 */
#include "pipeline/TargetResolution.h"

#include <cerrno>

#include "EngineTexts.h"
#include "StorrowCore/StorrowError.h"
#include "checksums/MediumChecksum.h"
#include "naming/TargetNaming.h"
#include "pipeline/CopyRecords.h"
#include "pipeline/TargetRecheck.h"
#include "system/Guards.h"

namespace StorrowCore::engine {
namespace {

void deliverConflict(DirectRun& run, const SourceTurn& turn, const std::string& target) {
  run.deliver(conflictRecord(pathText(turn.source), target, turn.file.size), std::nullopt);
  run.progress.countSkipped(turn.file.size);
  run.progress.emit(texts::phaseSkippedConflict, turn.file.relativePath);
}

// An existing target of the planned size: true when it holds the source's content, in which
// case the skipped record is delivered.
bool deliverIfIdentical(DirectRun& run, const SourceTurn& turn, std::size_t destination, const std::string& target) {
  const std::string& relativePath = turn.file.relativePath;
  const std::string sourceText = pathText(turn.source);
  run.progress.emit(texts::phaseCheckingExisting, relativePath);
  // SHA-256 whatever the job's mode: a skip must rest on content, quick mode included.
  const std::string sourceHash = checksumFromMedium(turn.source, VerificationMode::sha256, run.control, run.buffer);
  // An earlier proof must still match the source. If it was made with SHA-256 the hash above is
  // reused; with another algorithm the source is read a second time in that mode.
  if (auto proof = run.proofs.find(relativePath); proof != run.proofs.end()) {
    const std::string inProofMode = proof->second.mode == VerificationMode::sha256
                                        ? sourceHash
                                        : checksumFromMedium(turn.source, proof->second.mode, run.control, run.buffer);
    if (inProofMode != proof->second.checksum) throw StorrowError::changed(sourceText);
  }

  const InodeNumbers inodes = run.roots.destinationInodes(destination);
  const Snapshot before = regularFileSnapshot(target);
  const std::string targetHash = checksumFromMedium(target, VerificationMode::sha256, run.control, run.buffer);
  const Snapshot after = regularFileSnapshot(target);
  // If the status moved around the hash, the target is hashed again until it holds still, with the
  // hash just read as the expected one. A target whose content changes meanwhile therefore throws
  // instead of counting as merely different.
  const Snapshot state = sameState(before, after, inodes)
                             ? before
                             : verifiedTargetSnapshot(target, turn.file.size, targetHash, VerificationMode::sha256,
                                                      before, run.control, run.buffer, inodes);
  if (sourceHash != targetHash) return false;

  // Checked after the hashes, so that sourceHash is known to belong to the file as it was when the
  // turn began.
  if (!sameState(regularFileSnapshot(sourceText), turn.current, run.roots.sourceInodes()))
    throw StorrowError::changed(sourceText);
  run.deliver(skippedRecord(sourceText, target, turn.file.size, sourceHash), VerifiedTarget{state, inodes});
  // Claims the name, so a later file of the run planned onto it finds it reserved.
  run.targets.add(target);
  run.progress.countSkipped(turn.file.size);
  run.progress.emit(texts::phaseSkippedVerified, relativePath);
  return true;
}

std::string sentence(std::string_view prefix, const std::string& path, std::string_view suffix) {
  return std::string(prefix) + path + std::string(suffix);
}

}  // namespace

std::optional<FinalTarget> resolveTarget(DirectRun& run, const SourceTurn& turn, std::size_t destination,
                                         const std::string& planned, bool plannedFound) {
  const ConflictPolicy policy = run.configuration.effectiveConflictPolicy();
  FileSystem& fs = FileSystem::current();
  std::string target = planned;
  std::int64_t n = 0;
  for (;;) {
    // Claims are looked up on every round, because a numbered candidate may also be taken by
    // another file of this run.
    const bool reserved = run.targets.find(target).has_value();
    bool missing = !plannedFound;
    if (n > 0) {
      struct stat probe {};
      // Only ENOENT makes a candidate free. Any other failure counts as present and is left to the
      // status read below.
      missing = fs.lstat(target, &probe) != 0 && errno == ENOENT;
    }
    if (missing && !reserved) return FinalTarget{target, std::nullopt};

    if (reserved) {
      // Claimed earlier in this run by another file, whether or not a file is there yet.
      if (policy == ConflictPolicy::skip) {
        deliverConflict(run, turn, target);
        return std::nullopt;
      }
      // Reached under overwrite as well as keepBoth: a target claimed in this run is not replaced,
      // the later file moves to another name unless that is refused.
      if (refusesSharedTarget(turn.file, turn.source, policy))
        throw StorrowError::invalidConfiguration(
            sentence(texts::sharedTargetPrefix, target, texts::sharedTargetSuffix));
      // Candidates are built from the planned name, not the last one tried, so two taken names
      // lead to candidate 3 of the same name rather than to stacked suffixes.
      target = keepBothCandidate(planned, ++n);
      continue;
    }

    const Snapshot existing = regularFileSnapshot(target);
    // Differing sizes already prove different content, so neither file is hashed then.
    if (existing.size == turn.file.size && deliverIfIdentical(run, turn, destination, target)) return std::nullopt;

    switch (policy) {
      case ConflictPolicy::overwrite:
        // Replaced only in phase 2, after it proved unchanged since now.
        return FinalTarget{target, regularFileSnapshot(target)};
      case ConflictPolicy::skip: deliverConflict(run, turn, target); return std::nullopt;
      case ConflictPolicy::keepBoth:
        if (mustKeepOriginalName(turn.file, turn.source))
          throw StorrowError::invalidConfiguration(
              sentence(texts::sequenceConflictPrefix, target, texts::sequenceConflictSuffix));
        target = keepBothCandidate(planned, ++n);
        continue;
    }
  }
}

}  // namespace StorrowCore::engine
