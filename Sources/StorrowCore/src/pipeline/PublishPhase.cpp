// Phase 2 of a direct run: each pending copy is checked against its source, published without
// replacing anything it was not told to replace, proven from the medium and recorded. The
// checksums the next proofs need are read ahead (ChecksumsAhead.h).
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <map>

#include "EngineTexts.h"
#include "StorrowCore/StorrowError.h"
#include "checksums/MediumChecksum.h"
#include "pipeline/ChecksumsAhead.h"
#include "pipeline/CopyRecords.h"
#include "pipeline/DirectRun.h"
#include "pipeline/Directories.h"
#include "pipeline/TargetRecheck.h"
#include "pipeline/TargetReplace.h"
#include "pipeline/VerifiedPublish.h"
#include "system/FileSystem.h"
#include "system/Guards.h"
#include "system/SystemError.h"

namespace StorrowCore::engine {
namespace {

void requireUnchanged(const std::filesystem::path& input, const Snapshot& expected, InodeNumbers inodes) {
  if (!sameState(regularFileSnapshot(input), expected, inodes)) throw StorrowError::changed(pathText(input));
}

// The relay's checksum of the copy's source when it is in the job's mode, else none.
const std::string* proofInMode(const DirectRun& run, const PendingCopy& copy) {
  const auto proof = run.proofs.find(run.fileOf(copy).relativePath);
  if (proof == run.proofs.end() || proof->second.mode != run.configuration.verify) return nullptr;
  return &proof->second.checksum;
}

// Asks for the checksums the next proofs will read (each source file once, and the temporaries
// a rename will publish), up to a few files ahead of the copy being proven. Only on volumes
// whose inode numbers last: elsewhere a reading on another descriptor cannot be tied to the file
// the job's thread finds by its number, and lookups from several threads at once may even give
// a folder a new number.
void readAhead(DirectRun& run, std::size_t& next) {
  if (run.configuration.verify == VerificationMode::quick) return;
  // Far enough ahead that the disks keep reading big files while the job's thread works through
  // a run of small ones, each of which waits for its folder to reach the medium. A reading
  // holds no buffer, so the window costs no memory.
  constexpr std::size_t windowFiles = 256;
  constexpr std::int64_t windowBytes = 256 * 1024 * 1024;
  const bool stableSource = run.roots.sourceInodes() == InodeNumbers::stable;
  for (;
       next < run.pending.size() && run.ahead.outstanding() < windowFiles && run.ahead.outstandingBytes() < windowBytes;
       ++next) {
    const PendingCopy& copy = run.pending[next];
    if (stableSource && !proofInMode(run, copy)) {
      const std::filesystem::path input = run.sourceOf(run.fileOf(copy));
      if (!run.checksumCache.contains(pathText(input))) run.ahead.request(input, run.fileOf(copy).size);
    }
    if (!run.overwriteOf(copy) && run.roots.destinationInodes(copy.destination) == InodeNumbers::stable)
      run.ahead.request(run.temporaryOf(copy), run.fileOf(copy).size);
  }
}

// The expected checksum of a pending copy: from the relay's proof when it is in the job's
// mode, else from the cache or one read of the source (so each source file is read for its
// checksum at most once per run), read ahead when that reading is of the source in its planned
// state throughout. None in quick mode.
// A copy published ahead brings the checksum it was published with.
std::optional<std::string> expectedChecksum(DirectRun& run, std::size_t index, const std::filesystem::path& source) {
  const PendingCopy& copy = run.pending[index];
  const VerificationMode verify = run.configuration.verify;
  if (verify == VerificationMode::quick) return std::nullopt;
  const std::string* proven = proofInMode(run, copy);
  run.progress.emit(proven ? texts::phaseVerifyFromProof : texts::phaseVerifyReadingSource,
                    run.fileOf(copy).relativePath);
  if (proven) return *proven;
  const std::string input = pathText(source);
  if (auto cached = run.checksumCache.find(input); cached != run.checksumCache.end()) return cached->second;
  const InodeNumbers inodes = run.roots.sourceInodes();
  std::string checksum;
  if (const PublishedAhead::Copy* held = run.publishedAhead.find(index); held && held->earlier) {
    checksum = held->earlier->checksum;
  } else if (auto reading = run.ahead.take(source); reading && sameState(reading->before, reading->after, inodes) &&
                                                    sameState(reading->after, run.initialOf(copy), inodes)) {
    checksum = std::move(reading->checksum);
  } else {
    checksum = checksumFromMedium(source, verify, run.control, run.buffer);
  }
  // Every earlier source is done with: its pending copies came before this one.
  run.checksumCache.clear();
  run.checksumCache.emplace(input, checksum);
  return checksum;
}

// The reading ahead of a copy's temporary, when the file still stands as it was read: the
// target's first hash after the rename. Nullopt otherwise (the target is then hashed). A copy
// published ahead brings the one taken before its rename.
std::optional<EarlierReading> earlierReading(DirectRun& run, std::size_t index, InodeNumbers inodes) {
  const PendingCopy& copy = run.pending[index];
  if (run.overwriteOf(copy)) return std::nullopt;
  if (const PublishedAhead::Copy* held = run.publishedAhead.find(index)) return held->earlier;
  const std::filesystem::path temporary = run.temporaryOf(copy);
  std::optional<ChecksumsAhead::Reading> reading = run.ahead.take(temporary);
  if (!reading || !sameState(reading->before, reading->after, inodes)) return std::nullopt;
  struct stat status {};
  if (FileSystem::current().lstat(pathText(temporary), &status) != 0 || !S_ISREG(status.st_mode) ||
      !sameState(snapshotOf(status), reading->after, inodes))
    return std::nullopt;
  return EarlierReading{reading->after, std::move(reading->checksum)};
}

void checkProof(DirectRun& run, const PendingCopy& copy, const std::filesystem::path& source,
                const std::optional<std::string>& expected) {
  const auto proof = run.proofs.find(run.fileOf(copy).relativePath);
  if (proof == run.proofs.end()) return;
  const SourceProof& proven = proof->second;
  const bool matches = proven.mode == run.configuration.verify
                           ? expected && *expected == proven.checksum
                           : checksumFromMedium(source, proven.mode, run.control, run.buffer) == proven.checksum;
  if (!matches) throw StorrowError::changed(pathText(source));
  requireUnchanged(source, proven.snapshot, run.roots.sourceInodes());
}

// Whether the checks before a copy takes its name emit a snapshot (whose handler may act on the
// files) or read a file: where copies are proven by content, or the relay proved its source.
// Otherwise nothing comes between those checks, and each status they read stands until the rename.
bool actsBeforePublishing(const DirectRun& run, const PendingCopy& copy) {
  return run.configuration.verify != VerificationMode::quick || run.proofs.contains(run.fileOf(copy).relativePath);
}

// The checks a copy passes at its turn before it takes its name, in this order; returns the
// checksum it is to be proven with.
std::optional<std::string> checkBeforePublishing(DirectRun& run, std::size_t index,
                                                 const std::filesystem::path& input) {
  const PendingCopy& copy = run.pending[index];
  const InodeNumbers sourceInodes = run.roots.sourceInodes();
  run.control.checkpoint();
  run.devices();
  requireUnchanged(input, run.initialOf(copy), sourceInodes);
  std::optional<std::string> expected = expectedChecksum(run, index, input);
  checkProof(run, copy, input, expected);
  if (actsBeforePublishing(run, copy)) requireUnchanged(input, run.initialOf(copy), sourceInodes);
  // A rename checks the links right before it; a replacement has them checked here.
  if (run.overwriteOf(copy)) rejectLinks(run.targetOf(copy));
  return expected;
}

PublishOptions publishOptions(DirectRun& run, const std::string& relativePath) {
  PublishOptions options;
  options.checksumMode = VerificationMode::sha256;
  options.checkDevices = [&run] { run.devices(); };
  options.onChunk = [&run, &relativePath](std::int64_t bytes) {
    run.progress.countCopied(bytes);
    run.progress.emit(texts::phaseCompatiblePublish, relativePath);
  };
  return options;
}

// Whether a pending copy may take its name ahead of its turn: with no existing target to replace
// and no relay proof, where folders are flushed by the threads (elsewhere each flush is done at
// once and nothing is waited for) and the no-replace rename worked at a copy's own turn.
bool publishableAhead(const DirectRun& run, const PendingCopy& copy) {
  return !run.overwriteOf(copy) && !run.proofs.contains(run.fileOf(copy).relativePath) &&
         run.roots.destinationInodes(copy.destination) == InodeNumbers::stable &&
         FileSystem::current().sharedAcrossThreads() && run.publishedAhead.renamesOn(copy.destination);
}

// The checksum the source of a copy to be published ahead is proven with, had as its turn would
// have it but with no snapshot and no read on this thread: from the cache, from the copy of the
// same source held before it, or from its reading ahead once that is done (unless `giveUp` says
// otherwise first). None when it cannot be had so.
std::optional<std::string> sourceChecksumAhead(DirectRun& run, std::size_t index, const std::filesystem::path& source,
                                               const std::function<bool()>& giveUp) {
  const PendingCopy& copy = run.pending[index];
  if (auto cached = run.checksumCache.find(pathText(source)); cached != run.checksumCache.end()) return cached->second;
  for (std::size_t before = index; before > 0 && run.pending[before - 1].file == copy.file; --before) {
    const PublishedAhead::Copy* held = run.publishedAhead.find(before - 1);
    if (held && held->earlier) return held->earlier->checksum;
  }
  if (!run.ahead.awaitReading(source, giveUp)) return std::nullopt;
  std::optional<ChecksumsAhead::Reading> reading = run.ahead.take(source);
  const InodeNumbers inodes = run.roots.sourceInodes();
  if (!reading || !sameState(reading->before, reading->after, inodes) ||
      !sameState(reading->after, run.initialOf(copy), inodes))
    return std::nullopt;
  return std::move(reading->checksum);
}

// Publishes the pending copies after `current` ahead of their turn, up to the window, while the
// flushes `awaited` (those the copy at `current` waits for) run: each after its source was found
// unchanged, with no snapshot; where copies are proven by content, only once the readings ahead
// of its source and temporary are done and agree, which is waited for only until those flushes
// returned. Copies not of the plain rename path are left to their turn. Gives up, publishing
// nothing more, at the first copy that fails a check, lacks a reading or is refused the rename:
// that copy's own turn does it all as usual and meets whatever it meets there. A pause or a
// cancel also ends it, and is met at the next turn. The folders are handed in once all renames
// are done, each once, so that one flush covers every name published here in it.
void publishAhead(DirectRun& run, std::size_t current,
                  const std::vector<std::shared_ptr<FolderSynchronisation::Flush>>& awaited) {
  const auto flushesReturned = [&awaited] {
    return std::all_of(awaited.begin(), awaited.end(), &FolderSynchronisation::returned);
  };
  const bool provesContent = run.configuration.verify != VerificationMode::quick;
  const InodeNumbers sourceInodes = run.roots.sourceInodes();
  const std::size_t end = std::min(run.pending.size(), current + 1 + PublishedAhead::window);
  std::vector<std::size_t> published;
  bool devicesChecked = false;  // by a rename here
  for (std::size_t index = current + 1; index < end; ++index) {
    const PendingCopy& copy = run.pending[index];
    if (run.publishedAhead.holds(index) || !publishableAhead(run, copy)) continue;
    if (run.control.holding()) break;
    try {
      run.control.checkpoint();
      const std::filesystem::path input = run.sourceOf(run.fileOf(copy));
      const std::filesystem::path temporary = run.temporaryOf(copy);
      const std::string output = run.targetOf(copy);
      requireUnchanged(input, run.initialOf(copy), sourceInodes);
      // Where copies are proven by content, the temporary's reading, equal to its source's.
      std::optional<EarlierReading> earlier;
      if (provesContent) {
        // The temporary's reading first: the source's is taken only for a copy that can go on.
        if (!run.ahead.awaitReading(temporary, flushesReturned)) break;
        const std::optional<std::string> checksum = sourceChecksumAhead(run, index, input, flushesReturned);
        if (!checksum) break;
        earlier = earlierReading(run, index, run.roots.destinationInodes(copy.destination));
        if (!earlier || earlier->checksum != *checksum) break;
      }
      PublishOptions options = publishOptions(run, run.fileOf(copy).relativePath);
      // No snapshot goes out between the renames made here, so nothing the progress callback
      // does can come between the first one's device check and the next ones: those need only
      // find a disk swapped by someone else soon. A rename on a swapped disk finds no temporary
      // and fails, and the copy's own turn then checks the devices at once.
      if (devicesChecked) options.checkDevices = [&run] { run.roots.checkSoon(); };
      devicesChecked = true;
      std::optional<Publication> publication = publishByRenameAlone(temporary, output, run.control, options);
      if (!publication) break;
      run.publishedAhead.add(index, {output, std::move(publication->published), {}, std::move(earlier)});
      published.push_back(index);
    } catch (const std::exception&) {
      break;
    }
  }
  // A copy left without a flush here (no memory for one) has its folder handed in at its turn.
  try {
    std::map<std::string, std::shared_ptr<FolderSynchronisation::Flush>> flushes;
    for (std::size_t index : published) {
      const PendingCopy& copy = run.pending[index];
      const std::string folder = pathText(std::filesystem::path(run.targetOf(copy)).parent_path());
      auto flush = flushes.find(folder);
      if (flush == flushes.end())
        flush = flushes.emplace(folder, run.folders.hand(folder, run.roots.destinationInodes(copy.destination))).first;
      run.publishedAhead.attach(index, flush->second);
    }
  } catch (const std::exception&) {
  }
}

// Waits for the flush of the published name's folder and has every folder the run made on the
// way to it made durable in the folder above it (once per folder and run), before the copy is
// recorded. A failure that means a name may not survive ends the run with its error and no
// record of the copy; the copy itself, proven just before, stays for a rerun to find identical.
// While the job's thread would wait, the next copies may take their names (publishAhead).
void settlePublishedName(DirectRun& run, std::size_t index, const std::filesystem::path& output,
                         std::shared_ptr<FolderSynchronisation::Flush> ownFolder, InodeNumbers inodes) {
  std::vector<std::shared_ptr<FolderSynchronisation::Flush>> flushes{std::move(ownFolder)};
  const std::string folder = pathText(output.parent_path());
  for (auto made = run.madeFolders.begin(); made != run.madeFolders.end();) {
    if (folder == *made || folder.starts_with(*made + "/")) {
      flushes.push_back(run.folders.hand(std::filesystem::path(*made).parent_path(), inodes));
      made = run.madeFolders.erase(made);
    } else {
      ++made;
    }
  }
  if (!std::all_of(flushes.begin(), flushes.end(), &FolderSynchronisation::returned)) publishAhead(run, index, flushes);
  for (const auto& flush : flushes) run.folders.wait(flush);
}

void publishOne(DirectRun& run, std::size_t index) {
  const PendingCopy& copy = run.pending[index];
  const std::string& relativePath = run.fileOf(copy).relativePath;
  const std::filesystem::path input = run.sourceOf(run.fileOf(copy));
  const std::filesystem::path temporary = run.temporaryOf(copy);
  const std::filesystem::path output = run.targetOf(copy);
  const VerificationMode verify = run.configuration.verify;
  const InodeNumbers sourceInodes = run.roots.sourceInodes();
  const InodeNumbers targetInodes = run.roots.destinationInodes(copy.destination);

  const std::optional<std::string> expected = checkBeforePublishing(run, index, input);
  const std::optional<EarlierReading> earlier = earlierReading(run, index, targetInodes);

  PublishOptions options = publishOptions(run, relativePath);
  options.devicesJustChecked = !actsBeforePublishing(run, copy);
  Publication publication;
  std::shared_ptr<FolderSynchronisation::Flush> ownFolder;
  if (run.overwriteOf(copy)) {
    publication = replaceVerifiedTarget(temporary, output, expected, verify, *run.overwriteOf(copy), run.control,
                                        run.buffer, targetInodes);
  } else if (run.publishedAhead.holds(index)) {
    // Published ahead: the checks the rename would have made now, then the copy is this turn's.
    checkBeforeRename(output, run.control, options);
    PublishedAhead::Copy ahead = *run.publishedAhead.take(index);
    publication = {PublishingMethod::atomicExclusiveRename, std::move(ahead.published)};
    ownFolder = std::move(ahead.folder);
  } else {
    publication = publishVerifiedFile(temporary, output, run.control, run.buffer, options);
    if (publication.method == PublishingMethod::atomicExclusiveRename)
      run.publishedAhead.renamed(copy.destination);
    else
      run.publishedAhead.created(copy.destination);
  }

  // Flushed while the copy is proven below.
  if (!ownFolder) ownFolder = run.folders.hand(output.parent_path(), targetInodes);
  run.progress.emit(texts::phaseFinalTargetCheck, relativePath);
  Snapshot proven;
  try {
    proven = verifiedTargetSnapshot(output, run.fileOf(copy).size, expected, verify, std::nullopt, run.control,
                                    run.buffer, targetInodes, earlier);
  } catch (const StorrowError& error) {
    if (error.kind() == StorrowError::Kind::targetChanged) removeIfStillPublished(output, publication.published);
    throw;
  }
  requireUnchanged(input, run.initialOf(copy), sourceInodes);
  // The copy carries the source's date since phase 1, so the baseline holds it: the status the
  // proof ended with, read after its last hash.
  VerifiedTarget baseline{proven, targetInodes};
  settlePublishedName(run, index, output, std::move(ownFolder), targetInodes);

  const bool temporaryRemains = publication.method == PublishingMethod::exclusiveCreateVerified;
  run.deliver(
      copiedRecord(pathText(input), pathText(output), run.fileOf(copy).size, verify, expected, publication.method),
      baseline);
  // The record of a published, verified copy comes first: failing to remove the temporary
  // must not lose it.
  if (temporaryRemains && FileSystem::current().unlink(pathText(temporary)) != 0)
    throw ioError(pathText(temporary), errno);
  // Renamed or removed: nothing of it is left for the run's end to remove.
  run.temporaries.gone(copy.temporary);

  run.progress.countPublished(run.fileOf(copy).size);
  run.progress.emit(texts::phaseFileDone, relativePath);
}

}  // namespace

void publishPhase(DirectRun& run) {
  run.progress.endCopyStage();
  run.checksumCache.clear();
  // A wait for a reading ahead (publishAhead) also ends when a flush returns.
  run.folders.whenReturned([&ahead = run.ahead] { ahead.wake(); });
  struct Unhook {
    FolderSynchronisation& folders;
    ~Unhook() { folders.whenReturned({}); }
  } unhook{run.folders};
  std::size_t requested = 0;
  for (std::size_t index = 0; index < run.pending.size(); ++index) {
    readAhead(run, requested);
    publishOne(run, index);
  }
  run.folders.finish();
  run.pending = {};
  run.overwrites = {};
  run.targets = PathTable();
  run.temporaries.releaseIfAllGone();
  run.control.checkpoint();
  run.devices();
}

}  // namespace StorrowCore::engine
