// Phase 2 of a direct run: each pending copy is checked against its source, published without
// replacing anything it was not told to replace, proven from the medium and recorded. The
// checksums the next proofs need are read ahead (ChecksumsAhead.h).
#include <sys/stat.h>

#include <cerrno>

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
  const auto proof = run.proofs.find(copy.file->relativePath);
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
      const std::filesystem::path input = run.sourceOf(*copy.file);
      if (!run.checksumCache.contains(pathText(input))) run.ahead.request(input, copy.file->size);
    }
    if (!copy.overwrite && run.roots.destinationInodes(copy.destination) == InodeNumbers::stable)
      run.ahead.request(run.temporaries.name(copy.temporary), copy.file->size);
  }
}

// The expected checksum of a pending copy: from the relay's proof when it is in the job's
// mode, else from the cache or one read of the source (so each source file is read for its
// checksum at most once per run), read ahead when that reading is of the source in its planned
// state throughout. None in quick mode.
std::optional<std::string> expectedChecksum(DirectRun& run, const PendingCopy& copy,
                                            const std::filesystem::path& source) {
  const VerificationMode verify = run.configuration.verify;
  if (verify == VerificationMode::quick) return std::nullopt;
  const std::string* proven = proofInMode(run, copy);
  run.progress.emit(proven ? texts::phaseVerifyFromProof : texts::phaseVerifyReadingSource, copy.file->relativePath);
  if (proven) return *proven;
  const std::string input = pathText(source);
  if (auto cached = run.checksumCache.find(input); cached != run.checksumCache.end()) return cached->second;
  const InodeNumbers inodes = run.roots.sourceInodes();
  std::string checksum;
  if (auto reading = run.ahead.take(source); reading && sameState(reading->before, reading->after, inodes) &&
                                             sameState(reading->after, copy.initial, inodes)) {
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
// target's first hash after the rename. Nullopt otherwise (the target is then hashed).
std::optional<EarlierReading> earlierReading(DirectRun& run, const PendingCopy& copy, InodeNumbers inodes) {
  if (copy.overwrite) return std::nullopt;
  const std::filesystem::path temporary = run.temporaries.name(copy.temporary);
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
  const auto proof = run.proofs.find(copy.file->relativePath);
  if (proof == run.proofs.end()) return;
  const SourceProof& proven = proof->second;
  const bool matches = proven.mode == run.configuration.verify
                           ? expected && *expected == proven.checksum
                           : checksumFromMedium(source, proven.mode, run.control, run.buffer) == proven.checksum;
  if (!matches) throw StorrowError::changed(pathText(source));
  requireUnchanged(source, proven.snapshot, run.roots.sourceInodes());
}

// A copy that fails its proof right after publishing must not stay under the trusted name
// without a record: removed while the name still holds exactly the file published.
void removeIfStillPublished(const std::filesystem::path& output, const FileDescriptor& published) {
  if (!published.valid()) return;
  FileSystem& fs = FileSystem::current();
  struct stat held {
  }, atPath{};
  const std::string text = pathText(output);
  if (fs.fstat(published.get(), &held) != 0 || fs.lstat(text, &atPath) != 0) return;
  if (held.st_dev == atPath.st_dev && held.st_ino == atPath.st_ino) fs.unlink(text);
}

// Waits for the flush of the published name's folder and has every folder the run made on the
// way to it made durable in the folder above it (once per folder and run), before the copy is
// recorded. A failure that means a name may not survive ends the run with its error and no
// record of the copy; the copy itself, proven just before, stays for a rerun to find identical.
void settlePublishedName(DirectRun& run, const std::filesystem::path& output,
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
  for (const auto& flush : flushes) run.folders.wait(flush);
}

void publishOne(DirectRun& run, const PendingCopy& copy) {
  const std::string& relativePath = copy.file->relativePath;
  const std::filesystem::path input = run.sourceOf(*copy.file);
  const std::filesystem::path temporary = run.temporaries.name(copy.temporary);
  const std::filesystem::path output = copy.output;
  const VerificationMode verify = run.configuration.verify;
  const InodeNumbers sourceInodes = run.roots.sourceInodes();
  const InodeNumbers targetInodes = run.roots.destinationInodes(copy.destination);

  run.control.checkpoint();
  run.devices();
  requireUnchanged(input, copy.initial, sourceInodes);
  const std::optional<std::string> expected = expectedChecksum(run, copy, input);
  checkProof(run, copy, input, expected);
  requireUnchanged(input, copy.initial, sourceInodes);
  rejectLinks(output);
  const std::optional<EarlierReading> earlier = earlierReading(run, copy, targetInodes);

  Publication publication;
  if (copy.overwrite) {
    publication = replaceVerifiedTarget(temporary, output, expected, verify, *copy.overwrite, run.control, run.buffer,
                                        targetInodes);
  } else {
    PublishOptions options;
    options.checksumMode = VerificationMode::sha256;
    options.checkDevices = [&run] { run.devices(); };
    options.onChunk = [&run, &relativePath](std::int64_t bytes) {
      run.progress.countCopied(bytes);
      run.progress.emit(texts::phaseCompatiblePublish, relativePath);
    };
    publication = publishVerifiedFile(temporary, output, run.control, run.buffer, options);
  }

  // Flushed while the copy is proven below.
  std::shared_ptr<FolderSynchronisation::Flush> ownFolder = run.folders.hand(output.parent_path(), targetInodes);
  run.progress.emit(texts::phaseFinalTargetCheck, relativePath);
  try {
    verifiedTargetSnapshot(output, copy.file->size, expected, verify, std::nullopt, run.control, run.buffer,
                           targetInodes, earlier);
  } catch (const StorrowError& error) {
    if (error.kind() == StorrowError::Kind::targetChanged) removeIfStillPublished(output, publication.published);
    throw;
  }
  requireUnchanged(input, copy.initial, sourceInodes);
  // The copy carries the source's date since phase 1, so the baseline holds it.
  VerifiedTarget baseline{regularFileSnapshot(output), targetInodes};
  settlePublishedName(run, output, std::move(ownFolder), targetInodes);

  const bool temporaryRemains = publication.method == PublishingMethod::exclusiveCreateVerified;
  run.deliver(copiedRecord(pathText(input), pathText(output), copy.file->size, verify, expected, publication.method),
              baseline);
  // The record of a published, verified copy comes first: failing to remove the temporary
  // must not lose it.
  if (temporaryRemains && FileSystem::current().unlink(pathText(temporary)) != 0)
    throw ioError(pathText(temporary), errno);

  run.progress.countPublished(copy.file->size);
  run.progress.emit(texts::phaseFileDone, relativePath);
}

}  // namespace

void publishPhase(DirectRun& run) {
  run.progress.endCopyStage();
  run.checksumCache.clear();
  std::size_t requested = 0;
  for (const PendingCopy& copy : run.pending) {
    readAhead(run, requested);
    publishOne(run, copy);
  }
  run.folders.finish();
  run.pending = {};
  run.control.checkpoint();
  run.devices();
}

}  // namespace StorrowCore::engine
