// Phase 2 of a direct run: each pending copy is checked against its source, published without
// replacing anything it was not told to replace, proven from the medium and recorded.
#include <cerrno>

#include "EngineTexts.h"
#include "StorrowCore/StorrowError.h"
#include "checksums/MediumChecksum.h"
#include "pipeline/CopyRecords.h"
#include "pipeline/DirectRun.h"
#include "pipeline/Directories.h"
#include "pipeline/TargetRecheck.h"
#include "pipeline/TargetReplace.h"
#include "pipeline/VerifiedPublish.h"
#include "system/Guards.h"
#include "system/SystemError.h"

namespace StorrowCore::engine {
namespace {

void requireUnchanged(const std::filesystem::path& input, const Snapshot& expected, InodeNumbers inodes) {
  if (!sameState(regularFileSnapshot(input), expected, inodes)) throw StorrowError::changed(pathText(input));
}

// The expected checksum of a pending copy: from the relay's proof when it is in the job's
// mode, else from the cache or one read of the source (so each source file is read for its
// checksum at most once per run). None in quick mode.
std::optional<std::string> expectedChecksum(DirectRun& run, const PendingCopy& copy) {
  const VerificationMode verify = run.configuration.verify;
  if (verify == VerificationMode::quick) return std::nullopt;
  const auto proof = run.proofs.find(copy.file.relativePath);
  const bool proofInMode = proof != run.proofs.end() && proof->second.mode == verify;
  run.progress.emit(proofInMode ? texts::phaseVerifyFromProof : texts::phaseVerifyReadingSource,
                    copy.file.relativePath);
  if (proofInMode) return proof->second.checksum;
  const std::string input = pathText(copy.input);
  if (auto cached = run.checksumCache.find(input); cached != run.checksumCache.end()) return cached->second;
  std::string checksum = checksumFromMedium(copy.input, verify, run.control, run.buffer);
  run.checksumCache.emplace(input, checksum);
  return checksum;
}

void checkProof(DirectRun& run, const PendingCopy& copy, const std::optional<std::string>& expected) {
  const auto proof = run.proofs.find(copy.file.relativePath);
  if (proof == run.proofs.end()) return;
  const SourceProof& proven = proof->second;
  const bool matches = proven.mode == run.configuration.verify
                           ? expected && *expected == proven.checksum
                           : checksumFromMedium(copy.input, proven.mode, run.control, run.buffer) == proven.checksum;
  if (!matches) throw StorrowError::changed(pathText(copy.input));
  requireUnchanged(copy.input, proven.snapshot, run.roots.sourceInodes());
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

void setModificationTime(const std::filesystem::path& output, const FileDescriptor& published, const Snapshot& source) {
  FileSystem& fs = FileSystem::current();
  if (published.valid()) {
    fs.setModificationTime(published.get(), source.seconds, source.nanos);
    return;
  }
  int fd = fs.open(pathText(output), OpenFor::read);
  if (fd < 0) return;
  FileDescriptor descriptor(fd);
  fs.setModificationTime(descriptor.get(), source.seconds, source.nanos);
}

void publishOne(DirectRun& run, const PendingCopy& copy) {
  const std::string& relativePath = copy.file.relativePath;
  const VerificationMode verify = run.configuration.verify;
  const InodeNumbers sourceInodes = run.roots.sourceInodes();
  const InodeNumbers targetInodes = run.roots.destinationInodes(copy.destination);

  run.control.checkpoint();
  run.devices();
  requireUnchanged(copy.input, copy.initial, sourceInodes);
  const std::optional<std::string> expected = expectedChecksum(run, copy);
  checkProof(run, copy, expected);
  requireUnchanged(copy.input, copy.initial, sourceInodes);
  rejectLinks(copy.output);

  Publication publication;
  if (copy.overwrite) {
    publication = replaceVerifiedTarget(copy.temporary, copy.output, expected, verify, *copy.overwrite, run.control,
                                        run.buffer, targetInodes);
  } else {
    PublishOptions options;
    options.checksumMode = VerificationMode::sha256;
    options.checkDevices = [&run] { run.devices(); };
    options.onChunk = [&run, &relativePath](std::int64_t bytes) {
      run.progress.countCopied(bytes);
      run.progress.emit(texts::phaseCompatiblePublish, relativePath);
    };
    publication = publishVerifiedFile(copy.temporary, copy.output, run.control, run.buffer, options);
  }

  run.progress.emit(texts::phaseFinalTargetCheck, relativePath);
  try {
    verifiedTargetSnapshot(copy.output, copy.file.size, expected, verify, std::nullopt, run.control, run.buffer,
                           targetInodes);
  } catch (const StorrowError& error) {
    if (error.kind() == StorrowError::Kind::targetChanged) removeIfStillPublished(copy.output, publication.published);
    throw;
  }
  requireUnchanged(copy.input, copy.initial, sourceInodes);
  synchroniseFolder(copy.output.parent_path());
  setModificationTime(copy.output, publication.published, copy.initial);
  // Taken after the date change, so the change is part of the baseline.
  run.verifiedTargets[pathText(copy.output)] = VerifiedTarget{regularFileSnapshot(copy.output), targetInodes};

  const bool temporaryRemains = publication.method == PublishingMethod::exclusiveCreateVerified;
  run.deliver(
      copiedRecord(pathText(copy.input), pathText(copy.output), copy.file.size, verify, expected, publication.method));
  // The record of a published, verified copy comes first: failing to remove the temporary
  // must not lose it.
  if (temporaryRemains && FileSystem::current().unlink(pathText(copy.temporary)) != 0)
    throw ioError(pathText(copy.temporary), errno);

  run.progress.countPublished(copy.file.size);
  run.progress.emit(texts::phaseFileDone, relativePath);
}

}  // namespace

void publishPhase(DirectRun& run) {
  run.progress.endCopyStage();
  run.checksumCache.clear();
  for (const PendingCopy& copy : run.pending) publishOne(run, copy);
  run.control.checkpoint();
  run.devices();
}

}  // namespace StorrowCore::engine
