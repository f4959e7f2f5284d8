// The working state of one direct pipeline run and its three phases: copy into temporaries,
// publish and verify, final re-checks. Nothing of it outlives the run. The job's thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "StorrowCore/CopyConfiguration.h"
#include "StorrowCore/CopyControl.h"
#include "StorrowCore/CopyTypes.h"
#include "StorrowCore/DeliveredRecords.h"
#include "StorrowCore/StorrowEngine.h"
#include "pipeline/ChecksumsAhead.h"
#include "pipeline/FolderSynchronisation.h"
#include "pipeline/FreeSpaceChecks.h"
#include "pipeline/IoBuffer.h"
#include "pipeline/JobRoots.h"
#include "pipeline/PathTable.h"
#include "pipeline/Plan.h"
#include "pipeline/PublishedAhead.h"
#include "pipeline/RunProgress.h"
#include "pipeline/SourceProof.h"
#include "pipeline/SynchronisationStage.h"
#include "pipeline/TemporaryFiles.h"
#include "pipeline/TemporaryFolders.h"
#include "system/Snapshot.h"

namespace StorrowCore::engine {

// A copy written to its temporary in phase 1, awaiting publication in phase 2. A card of many
// small files has one per file and destination, so it names its file, target, temporary and
// planned state by where the run already holds them instead of carrying copies of them.
struct PendingCopy {
  static constexpr std::uint32_t none = UINT32_MAX;

  std::uint32_t file = 0;         // index in the run's plan: its file and its planned state
  std::uint32_t target = 0;       // index in the run's claimed targets
  std::uint32_t temporary = 0;    // index in the run's temporaries
  std::uint32_t destination = 0;  // index of the destination root
  // Index in the run's replaced targets: the state of the existing target it replaces
  // (overwrite policy only); none otherwise.
  std::uint32_t overwrite = none;
};

// A target proven in this run, with the state it had right after the proof.
struct VerifiedTarget {
  Snapshot state;
  InodeNumbers inodes = InodeNumbers::stable;
};

struct DirectRun {
  // Entry checks, roots and plan, in this order; throws as they do.
  DirectRun(const CopyConfiguration& configuration, const std::optional<std::vector<MediaFile>>& manifest,
            const SourceProofs& proofs, bool preserveLayout, CopyControl& control,
            const StorrowEngine::RecordHandler& onRecord, const StorrowEngine::ProgressHandler& progress,
            IoBuffer& buffer);

  // The device check of every root.
  void devices() const { roots.check(); }
  // Appends a final record and hands it to onRecord, once every temporary handed to the
  // synchronisation stage before it is on the medium (its failure is thrown instead). The
  // baseline is the target's state right after its proof (none for a conflict left alone).
  void deliver(CopyRecord record, std::optional<VerifiedTarget> baseline);
  // The source file of a planned file.
  std::filesystem::path sourceOf(const MediaFile& file) const;

  // What a pending copy names by index.
  const MediaFile& fileOf(const PendingCopy& copy) const { return plan.files[copy.file]; }
  // The source's state when the copy was planned.
  const Snapshot& initialOf(const PendingCopy& copy) const { return plan.initialSnapshots[copy.file]; }
  std::string targetOf(const PendingCopy& copy) const { return targets.path(copy.target); }
  std::string temporaryOf(const PendingCopy& copy) const { return temporaries.name(copy.temporary); }
  // The existing target the copy replaces; null when it replaces none.
  const Snapshot* overwriteOf(const PendingCopy& copy) const {
    return copy.overwrite == PendingCopy::none ? nullptr : &overwrites[copy.overwrite];
  }

  const CopyConfiguration& configuration;
  const std::optional<std::vector<MediaFile>>& manifest;
  const SourceProofs& proofs;
  const bool preserveLayout;
  CopyControl& control;
  const StorrowEngine::RecordHandler& onRecord;
  IoBuffer& buffer;

  RunEntry entry;
  JobRoots roots;
  RunPlan plan;
  RunProgress progress;

  // Targets claimed in phase 1: each pending copy's, and each existing identical target
  // recorded as skipped. Looked up in phase 1 only; released when phase 2 ends.
  PathTable targets{PathTable::Lookups::kept};
  // The final records, kept compactly until the run's report: a card of many files has one per
  // file and destination, held beside the pending copies and the caller's own records.
  DeliveredRecords records;
  // The baseline of each record, at the same index.
  std::vector<std::optional<VerifiedTarget>> baselines;
  // Released when phase 2 ends, with the existing targets they replace.
  std::vector<PendingCopy> pending;
  std::vector<Snapshot> overwrites;
  // Folders phase 1 made on the way to its targets whose names are not yet durable: the folder
  // above each is synchronised before the first copy under it is recorded, once per run.
  std::vector<std::string> madeFolders;
  // Declared before the temporaries, so the folders stay held until they are removed.
  TemporaryFolders temporaryFolders;
  FreeSpaceChecks freeSpace;  // before each temporary
  // The whole content of the current turn's source when it is small (SourceTurn::kept).
  std::vector<unsigned char> keptSource;
  TemporaryFiles temporaries;
  // Source path -> checksum in the job's mode. The pending copies of one source follow one
  // another, so only the newest source's entry is kept.
  std::map<std::string, std::string> checksumCache;
  // Phase 1's flushes; declared after the temporaries, so it is done with them before they
  // are removed.
  SynchronisationStage synchronisation;
  // Phase 2's folder flushes.
  FolderSynchronisation folders;
  // Phase 2's copies published ahead of their turn; declared after the folder flushes, so that
  // copies withdrawn on a way out are removed before the run waits for those flushes.
  PublishedAhead publishedAhead;
  // Phase 2's checksums read ahead; declared last, so its threads are done with the files
  // before anything else of the run goes.
  ChecksumsAhead ahead;
};

// Phase 1: for each file and destination, resolve the target and copy into a temporary.
void copyPhase(DirectRun& run);
// Phase 2: publish and verify every pending copy, in the order written.
void publishPhase(DirectRun& run);
// Phase 3: re-check every target against its proof and the whole source against the plan.
void finalChecks(DirectRun& run);

}  // namespace StorrowCore::engine
