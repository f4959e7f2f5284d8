// Phase 3 of a direct run: every target against the state it was proven in, and the whole
// source against the plan.
#include "EngineTexts.h"
#include "StorrowCore/StorrowError.h"
#include "naming/SourcePath.h"
#include "pipeline/CopyRecords.h"
#include "pipeline/DirectRun.h"
#include "pipeline/TargetRecheck.h"
#include "scan/ScannedStates.h"
#include "system/Guards.h"

namespace StorrowCore::engine {
namespace {

// A target whose state moved after it was proven is read and proven again; one that held
// still passes without a read.
void recheckTarget(DirectRun& run, const CopyRecord& record, const std::optional<VerifiedTarget>& verified) {
  run.control.checkpoint();
  run.devices();
  const std::filesystem::path target = record.destination;
  run.progress.emit(texts::phaseTargetStateCheck, std::string(lastComponent(record.destination)));
  rejectLinks(target);
  if (!verified) throw StorrowError::targetChanged(record.destination, std::string(texts::reasonNoBaseline));
  const VerifiedTarget& baseline = *verified;
  if (sameState(regularFileSnapshot(target), baseline.state, baseline.inodes)) return;
  verifiedTargetSnapshot(target, record.bytes, record.checksum ? record.checksum : record.sha256,
                         record.checksumAlgorithm.value_or(record.verification), baseline.state, run.control,
                         run.buffer, baseline.inodes);
}

// The source must still hold exactly the planned files, each in its planned state: files
// added, removed or renamed during the job end it here.
void recheckSource(DirectRun& run) {
  run.progress.emit(texts::phaseFinalSourceCheck, std::string());
  // A new scan reads every file's state as it lists it; a manifest's files are read here.
  ScannedFiles scanned;
  if (!run.manifest)
    scanned =
        scanWithStates(run.configuration.source, run.configuration.mediaOnly, run.configuration.filter, run.control);
  const std::vector<MediaFile>& current = run.manifest ? *run.manifest : scanned.result.files;
  bool samePaths = current.size() == run.plan.files.size();
  for (std::size_t i = 0; samePaths && i < current.size(); ++i)
    samePaths = current[i].relativePath == run.plan.files[i].relativePath;
  if (!samePaths) throw StorrowError::changed(pathText(run.entry.sourceRoot));

  const InodeNumbers inodes = run.roots.sourceInodes();
  for (std::size_t i = 0; i < run.plan.files.size(); ++i) {
    const MediaFile& file = run.plan.files[i];
    run.control.checkpoint();
    const Snapshot state =
        run.manifest ? regularFileSnapshot(sourceFilePath(run.entry.sourceRoot, file.relativePath)) : scanned.states[i];
    if (!sameState(state, run.plan.initialSnapshots[i], inodes)) throw StorrowError::changed(file.relativePath);
  }
}

}  // namespace

void finalChecks(DirectRun& run) {
  run.records.forEach([&run](std::size_t index, const CopyRecord& record) {
    if (record.action != CopyAction::skippedConflict) recheckTarget(run, record, run.baselines[index]);
  });
  // Read by the target checks alone: handed back before the source is listed again beside the plan.
  run.baselines = {};
  recheckSource(run);
  run.devices();
  run.progress.emit(texts::phaseFinished, std::string());
}

}  // namespace StorrowCore::engine
