// Phase 1 of a direct run: each planned file, checked against its plan, goes to each
// destination's target through a temporary (or is recorded where it already is).
#include <sys/stat.h>

#include <cerrno>
#include <optional>

#include "StorrowCore/StorrowError.h"
#include "naming/SourcePath.h"
#include "naming/TargetNaming.h"
#include "pipeline/CopyStep.h"
#include "pipeline/DirectRun.h"
#include "pipeline/Directories.h"
#include "pipeline/TargetResolution.h"
#include "system/FileSystem.h"
#include "system/Guards.h"
#include "system/SystemError.h"

namespace StorrowCore::engine {
namespace {

// A failed check of the source's status, thrown as the checks would meet it reading the path
// step by step: a swapped root first, then a link on the way, then `error`.
[[noreturn]] void failSourceCheck(DirectRun& run, const std::filesystem::path& source, const StorrowError& error) {
  run.devices();
  rejectLinks(source);
  throw error;
}

// The source's status, read once for the whole turn and carried through its copies.
Snapshot checkedSource(DirectRun& run, const MediaFile& file, const Snapshot& initial,
                       const std::filesystem::path& source) {
  const std::string sourceText = pathText(source);
  struct stat status {};
  if (FileSystem::current().lstat(sourceText, &status) != 0) failSourceCheck(run, source, ioError(sourceText, errno));
  if (!S_ISREG(status.st_mode)) failSourceCheck(run, source, StorrowError::unsafePath(sourceText));
  const Snapshot current = snapshotOf(status);
  const InodeNumbers sourceInodes = run.roots.sourceInodes();
  if (current.size != file.size || !sameState(current, initial, sourceInodes))
    failSourceCheck(run, source, StorrowError::changed(sourceText));
  if (auto proof = run.proofs.find(file.relativePath);
      proof != run.proofs.end() && !sameState(proof->second.snapshot, current, sourceInodes))
    failSourceCheck(run, source, StorrowError::changed(sourceText));
  return current;
}

// The planned target looked up in its folder, held since an earlier copy went there, while the
// folder's path still leads to it: the name's own status and no walk of the path. None when the
// folder is not held or its path leads elsewhere now.
std::optional<PathFound> foundInHeldFolder(DirectRun& run, std::size_t destination, const std::string& target) {
  const std::size_t slash = target.rfind('/');
  if (slash == std::string::npos || slash == 0) return std::nullopt;
  const int folder = run.temporaryFolders.stillHeld(target.substr(0, slash), run.roots.destinationInodes(destination));
  if (folder < 0) return std::nullopt;
  struct stat status {};
  if (FileSystem::current().fstatAt(folder, target.substr(slash + 1), &status) == 0) {
    if (S_ISLNK(status.st_mode)) throw StorrowError::unsafePath(target);
    return PathFound{true, true};
  }
  if (errno != ENOENT) throw ioError(target, errno);
  return PathFound{false, true};
}

// A target whose folder is not held (or no longer leads to the folder held): the device check,
// the whole path's link check, its missing folders made, the folder held.
PathFound walkedTarget(DirectRun& run, std::size_t destination, const std::string& target) {
  // Whatever changed on the way is told apart here, a swapped disk first.
  run.devices();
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
  run.temporaryFolders.hold(std::filesystem::path(target).parent_path(), run.roots.destinationInodes(destination));
  return found;
}

void copyFile(DirectRun& run, std::size_t planIndex) {
  const MediaFile& file = run.plan.files[planIndex];
  const Snapshot& initial = run.plan.initialSnapshots[planIndex];
  // A root swapped since the last device check is found within a tenth of a second: nothing
  // goes by path to a disk unchecked meanwhile. The source's status shows another card at once,
  // a target's folder another disk (both then make the exact check), and phase 2 checks
  // every root before it publishes.
  if (run.control.checkpoint())
    run.devices();
  else
    run.roots.checkSoon();
  const std::filesystem::path source = run.sourceOf(file);
  SourceTurn turn{file, planIndex, source, checkedSource(run, file, initial, source), FileDescriptor()};
  // The same for every destination; made at the first, where its failure was always met.
  std::optional<std::string> relative;
  for (std::size_t destination = 0; destination < run.entry.destinations.size(); ++destination) {
    // The check after a pause is made at once: the pause may have been for a disk change.
    if (run.control.checkpoint())
      run.devices();
    else if (destination > 0)
      run.roots.checkSoon();
    std::filesystem::path folder = run.entry.destinations[destination];
    if (!run.entry.relativeFolder.empty()) folder /= run.entry.relativeFolder;
    if (!relative)
      relative = destinationPath(file, source, run.configuration, run.plan, run.entry.sourceRoot, run.preserveLayout);
    const std::string target = pathText(folder / *relative);
    std::optional<PathFound> found = foundInHeldFolder(run, destination, target);
    if (!found) found = walkedTarget(run, destination, target);
    if (auto final = resolveTarget(run, turn, destination, target, found->path))
      copyIntoTemporary(run, turn, destination, *final);
  }
  if (turn.input.valid() && turn.input.reset() != 0) throw ioError(pathText(source), errno);
}

}  // namespace

void copyPhase(DirectRun& run) {
  try {
    run.pending.reserve(run.plan.files.size() * run.entry.destinations.size());
    for (std::size_t i = 0; i < run.plan.files.size(); ++i) copyFile(run, i);
  } catch (...) {
    // A temporary handed in before this error failed to reach the medium: in a serial run
    // that failure would have ended the job first.
    run.synchronisation.finish();
    throw;
  }
  run.synchronisation.finish();
  run.targets.dropLookups();
  run.plan.releaseNaming();
}

}  // namespace StorrowCore::engine
