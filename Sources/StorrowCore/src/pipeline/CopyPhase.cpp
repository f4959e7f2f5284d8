// Phase 1 of a direct run: each planned file, checked against its plan, goes to each
// destination's target through a temporary (or is recorded where it already is).
#include "StorrowCore/StorrowError.h"
#include "naming/SourcePath.h"
#include "naming/TargetNaming.h"
#include "pipeline/CopyStep.h"
#include "pipeline/DirectRun.h"
#include "pipeline/Directories.h"
#include "pipeline/TargetResolution.h"
#include "system/Guards.h"

namespace StorrowCore::engine {
namespace {

void copyFile(DirectRun& run, const MediaFile& file, const Snapshot& initial) {
  run.control.checkpoint();
  run.devices();
  const std::filesystem::path source = run.sourceOf(file);
  const std::string sourceText = pathText(source);
  rejectLinks(source);
  const Snapshot current = regularFileSnapshot(source);
  const InodeNumbers sourceInodes = run.roots.sourceInodes();
  if (current.size != file.size || !sameState(current, initial, sourceInodes)) throw StorrowError::changed(sourceText);
  if (auto proof = run.proofs.find(file.relativePath);
      proof != run.proofs.end() && !sameState(proof->second.snapshot, current, sourceInodes))
    throw StorrowError::changed(sourceText);

  const SourceTurn turn{file, source, current};
  for (std::size_t destination = 0; destination < run.entry.destinations.size(); ++destination) {
    // The first destination follows the device check above with only the source's reads in
    // between: that check still stands, unless a pause held the run here.
    if (run.control.checkpoint() || destination > 0) run.devices();
    std::filesystem::path folder = run.entry.destinations[destination];
    if (!run.entry.relativeFolder.empty()) folder /= run.entry.relativeFolder;
    const std::string relative =
        destinationPath(file, source, run.configuration, run.plan, run.entry.sourceRoot, run.preserveLayout);
    const std::string target = pathText(folder / relative);
    PathFound found = rejectLinksAndFind(target);
    // A folder is made only once every earlier temporary is on the medium, so a failing run
    // leaves no folder a serial run would not have made; and only on the volume the job began
    // with: waiting for those flushes can take long enough for the disk to be pulled, and the
    // folder would then be made on whatever disk holds the empty mount folder. A folder the link
    // check just reached through folders is there: nothing to make, nothing to refuse.
    bool walked = false;
    if (!found.parentFolder) {
      for (std::string& made : createDirectories(std::filesystem::path(target).parent_path(), [&] {
             walked = true;
             run.synchronisation.finish();
             run.devices();
           }))
        run.madeFolders.push_back(std::move(made));
    }
    // The path is checked again once folders were made on it (or another program made them
    // while this run waited to); where nothing was made the answer above still holds.
    if (walked) found = rejectLinksAndFind(target);
    // Held before the first temporary goes there; a run that finds the folder free removes what
    // runs that ended without their clean-up left in it (temporaries only, never a target).
    run.temporaryFolders.hold(std::filesystem::path(target).parent_path());
    if (auto final = resolveTarget(run, turn, destination, target, found.path))
      copyIntoTemporary(run, turn, destination, *final);
  }
}

}  // namespace

void copyPhase(DirectRun& run) {
  try {
    run.pending.reserve(run.plan.files.size() * run.entry.destinations.size());
    for (std::size_t i = 0; i < run.plan.files.size(); ++i)
      copyFile(run, run.plan.files[i], run.plan.initialSnapshots[i]);
  } catch (...) {
    // A temporary handed in before this error failed to reach the medium: in a serial run
    // that failure would have ended the job first.
    run.synchronisation.finish();
    throw;
  }
  run.synchronisation.finish();
  run.reservedTargets = {};
  run.plan.releaseNaming();
}

}  // namespace StorrowCore::engine
