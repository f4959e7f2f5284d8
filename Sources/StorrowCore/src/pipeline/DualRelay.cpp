/*
 * Copies a source to several destinations in two runs of the direct pipeline: first to the first
 * destination, then from that verified copy to the others. The records of the first run become the
 * manifest and the proofs of the second, so the backups are tied to the content that was verified.
 * Records and progress of both runs are rewritten on the way to the caller, so they read as one
 * job. At the end the destinations' identities and the state of each primary file are compared
 * with what was noted earlier, and a difference fails the job.
 */
#include "pipeline/DualRelay.h"

#include <algorithm>
#include <map>

#include "EngineTexts.h"
#include "StorrowCore/DeliveredRecords.h"
#include "StorrowCore/StorrowError.h"
#include "StorrowCore/StorrowTemplate.h"
#include "naming/SourcePath.h"
#include "pipeline/CopyPipeline.h"
#include "pipeline/Plan.h"
#include "system/FileSystem.h"
#include "system/Guards.h"
#include "system/HeldRoot.h"

namespace StorrowCore::engine {
namespace {

// Takes over the job's selection and naming settings but just its first destination. The folder
// arrives already rendered, so the directory template is left out: the run uses jobFolder as it
// is.
CopyConfiguration primaryConfiguration(const CopyConfiguration& job, const std::string& jobFolder) {
  CopyConfiguration primary;
  primary.source = job.source;
  primary.destinations = {job.destinations.front()};
  primary.relativeFolder = jobFolder;
  primary.mediaOnly = job.mediaOnly;
  primary.keepParents = job.keepParents;
  primary.categorize = job.categorize;
  primary.verify = job.verify;
  primary.conflictPolicy = job.conflictPolicy;
  primary.filter = job.filter;
  primary.filenameTemplate = job.filenameTemplate;
  primary.templateValues = job.templateValues;
  primary.compactTimelapseFolders = job.compactTimelapseFolders;
  return primary;
}

// Reads from the primary's job folder and writes to every destination after the first, which must
// exist for begin() + 1 to be valid. Filter, filename template and categories are not carried
// over: the primary run has applied them, and the manifest lists its results under their final
// names.
CopyConfiguration backupConfiguration(const CopyConfiguration& job, const std::filesystem::path& primaryRoot,
                                      const std::string& jobFolder) {
  CopyConfiguration backup;
  backup.source = primaryRoot;
  backup.destinations.assign(job.destinations.begin() + 1, job.destinations.end());
  backup.relativeFolder = jobFolder;
  backup.mediaOnly = false;
  backup.keepParents = true;
  backup.categorize = false;
  backup.verify = job.verify;
  backup.conflictPolicy = job.conflictPolicy;
  backup.compactTimelapseFolders = true;
  return backup;
}

}  // namespace

CopyReport runViaPrimary(const CopyConfiguration& configuration, CopyControl& control,
                         const StorrowEngine::RecordHandler& onRecord, const StorrowEngine::ProgressHandler& progress,
                         IoBuffer& buffer, bool recordsInReport) {
  // Quick mode is refused because its records hold no checksum, and without one no proof could be
  // built for the backups.
  if (configuration.destinations.size() < 2 || configuration.verify == VerificationMode::quick)
    throw StorrowError::invalidConfiguration(std::string(texts::relayNeedsTwoVerified));
  FileSystem& fs = FileSystem::current();
  const Date started = fs.now();

  rejectLinks(configuration.source);
  struct stat sourceStatus = statInfo(configuration.source);
  // A source may be a single file: for /card/a.mov the root is /card, so the directory and overlap
  // checks below have a folder to work on.
  const std::filesystem::path sourceRoot =
      S_ISREG(sourceStatus.st_mode) ? configuration.source.parent_path() : configuration.source;
  checkedDirectory(sourceRoot);
  for (const auto& destination : configuration.destinations) checkedDirectory(destination);

  // Held for the whole relay, so identities and primary snapshots keep their inode numbers
  // across both phases.
  std::vector<HeldRoot> held;
  // Room for the source and all destinations, so no held root is moved while the list grows. The
  // order matters later: index 0 is the source, index 1 the primary.
  held.reserve(configuration.destinations.size() + 1);
  held.emplace_back(sourceRoot);
  for (const auto& destination : configuration.destinations) held.emplace_back(destination);
  std::vector<std::string> identities;
  for (const auto& destination : configuration.destinations) identities.push_back(identity(destination));

  // Compares the source with each destination and each pair of destinations once, before anything
  // is written. With three destinations that makes three source checks and three pair checks.
  for (std::size_t i = 0; i < configuration.destinations.size(); ++i) {
    const auto& destination = configuration.destinations[i];
    if (overlap(sourceRoot, destination)) throw StorrowError::unsafePath(pathText(destination));
    for (std::size_t j = 0; j < i; ++j)
      if (overlap(configuration.destinations[j], destination)) throw StorrowError::unsafePath(pathText(destination));
  }

  // Serves the job's totals alone; the primary run gets no manifest from it. For 10 files of 100
  // bytes in all and three destinations, totalFiles is 30, passBytes 200 and totalBytes 600.
  const ScanResult scanned =
      StorrowEngine::scan(configuration.source, configuration.mediaOnly, configuration.filter, control);
  const auto destinationCount = static_cast<std::int64_t>(configuration.destinations.size());
  const std::int64_t totalFiles = scanned.count() * destinationCount;
  const std::int64_t passBytes = 2 * scanned.totalBytes();  // one copy and one verification pass
  const std::int64_t totalBytes = passBytes * destinationCount;

  // Rendered once, so the primary copy and every backup use the same folder.
  const std::string jobFolder =
      configuration.directoryTemplate
          ? StorrowTemplate::folder(*configuration.directoryTemplate,
                                    configuration.templateValues.value_or(std::map<std::string, std::string>{}),
                                    configuration.source, started)
          : configuration.relativeFolder;

  // Both phases' records, kept compactly until the report: a card of many files has one per file
  // and destination.
  DeliveredRecords records;
  std::int64_t primaryCopied = 0;
  const StorrowEngine::RecordHandler primaryRecord = [&](const CopyRecord& record) {
    records.add(record);
    if (onRecord) onRecord(record);
  };
  // The primary's counts can stand as they are because it runs first; just the totals are widened
  // to the whole job. The last copied count is remembered as the base for the backup phase.
  const StorrowEngine::ProgressHandler primaryProgress = [&](const CopyProgress& inner) {
    CopyProgress outer = inner;
    outer.phase = std::string(texts::relayPrimaryPhasePrefix) + inner.phase;
    outer.totalFiles = totalFiles;
    outer.totalBytes = totalBytes;
    primaryCopied = inner.copiedBytes;
    if (progress) progress(outer);
  };
  CopyReport primary = runDirect(primaryConfiguration(configuration, jobFolder), std::nullopt, SourceProofs{}, false,
                                 control, primaryRecord, primaryProgress, buffer);
  // Stops before any backup is written, since a primary that is not fully verified cannot serve as
  // their source.
  if (!primary.selectedScopeVerified())
    throw StorrowError::invalidConfiguration(std::string(texts::relayPrimaryIncomplete));

  // The prefix ends in a slash, so a record under "/disk/job2" does not pass for one under
  // "/disk/job". An empty folder leaves the destination root itself as the primary root.
  const std::string normalisedFolder = checkedRelativeFolder(jobFolder);
  std::filesystem::path primaryRoot = configuration.destinations.front();
  if (!normalisedFolder.empty()) primaryRoot /= normalisedFolder;
  const std::string prefix = pathText(primaryRoot) + "/";

  std::vector<MediaFile> manifest;
  SourceProofs proofs;
  std::map<std::string, std::string> cardPaths;  // primary file path -> card file path
  for (const CopyRecord& record : primary.records) {
    // The algorithm is taken from the record too, not from the job: a file found already in place
    // carries SHA-256 even when the job verifies in another mode. A record without a checksum ends
    // the relay.
    const std::optional<std::string> checksum = record.checksum ? record.checksum : record.sha256;
    if (!record.destination.starts_with(prefix) || !checksum) throw StorrowError::changed(record.destination);
    const std::string relativePath = record.destination.substr(prefix.size());
    manifest.push_back(MediaFile{relativePath, record.bytes, StorrowEngine::category(record.source)});
    proofs[relativePath] = SourceProof{regularFileSnapshot(record.destination), *checksum,
                                       record.checksumAlgorithm.value_or(record.verification)};
    cardPaths[record.destination] = record.source;
  }
  std::stable_sort(manifest.begin(), manifest.end(),
                   [](const MediaFile& a, const MediaFile& b) { return a.relativePath < b.relativePath; });

  // Counted before the list is released below, because backup progress starts from this number.
  const auto primaryRecords = static_cast<std::int64_t>(primary.records.size());
  // The backups need of them only what the manifest and the proofs hold, and `records` keeps
  // them for the report.
  primary.records = std::vector<CopyRecord>();
  std::int64_t jobCopied = primaryCopied;
  // The backup run names the primary file as its source. The caller is given the card's path
  // instead, and the file actually read goes into readSource.
  const StorrowEngine::RecordHandler backupRecord = [&](const CopyRecord& record) {
    CopyRecord outer = record;
    const auto card = cardPaths.find(record.source);
    outer.source = card != cardPaths.end() ? card->second : record.source;
    outer.readSource = record.source;
    records.add(outer);
    if (onRecord) onRecord(outer);
  };
  // Shifts the backup run's counts past the primary's share. In the example of 10 files and 200
  // pass bytes, a backup run at 5 files and 60 bytes is reported as 15 of 30 files and 260 of 600
  // bytes.
  const StorrowEngine::ProgressHandler backupProgress = [&](const CopyProgress& inner) {
    CopyProgress outer = inner;
    outer.phase = std::string(texts::relayBackupPhasePrefix) + inner.phase;
    outer.completedFiles = primaryRecords + inner.completedFiles;
    outer.totalFiles = totalFiles;
    outer.processedBytes = passBytes + inner.processedBytes;
    outer.totalBytes = totalBytes;
    outer.copiedBytes = primaryCopied + inner.copiedBytes;
    jobCopied = outer.copiedBytes;
    if (progress) progress(outer);
  };
  runDirect(backupConfiguration(configuration, primaryRoot, jobFolder), manifest, proofs, true, control, backupRecord,
            backupProgress, buffer);

  // A pause or cancel can still take effect here, before the closing checks. The identities then
  // show whether each destination path still leads to the folder it led to at the start.
  control.checkpoint();
  for (std::size_t i = 0; i < configuration.destinations.size(); ++i)
    if (identity(configuration.destinations[i]) != identities[i])
      throw StorrowError::changed(pathText(configuration.destinations[i]));
  // The primary copy must be exactly the copy that was proven, after every backup was made
  // from it.
  const InodeNumbers primaryInodes = held.at(1).inodeNumbers();
  // Compares against the snapshots taken when the proofs were built, so a primary file altered
  // while the backups were being made fails the job.
  for (const MediaFile& file : manifest) {
    const std::string path = sourceFilePath(primaryRoot, file.relativePath);
    const Snapshot current = regularFileSnapshot(path);
    const auto proof = proofs.find(file.relativePath);
    if (proof == proofs.end() || !sameState(current, proof->second.snapshot, primaryInodes))
      throw StorrowError::changed(file.relativePath);
  }

  // Processed bytes are set to the full total, while copied bytes keep the count reported by the
  // runs, which can be lower when files were already in place.
  CopyProgress finished;
  finished.phase = std::string(texts::phaseFinished);
  finished.completedFiles = static_cast<std::int64_t>(records.size());
  finished.totalFiles = totalFiles;
  finished.processedBytes = totalBytes;
  finished.totalBytes = totalBytes;
  finished.copiedBytes = jobCopied;
  finished.stage = CopyStage::verify;
  finished.stageFraction = 1.0;
  if (progress) progress(finished);

  // The report carries the caller's own configuration, not the two derived ones. With
  // recordsInReport false its record list is left as constructed; onRecord has received each
  // record by then.
  CopyReport report;
  report.id = fs.newUuid();
  report.startedAt = started;
  report.finishedAt = fs.now();
  report.configuration = configuration;
  // The records made whole are the largest thing the relay holds: what served the backups goes
  // first.
  manifest = std::vector<MediaFile>();
  proofs = SourceProofs();
  cardPaths = std::map<std::string, std::string>();
  if (recordsInReport) report.records = records.take();
  report.status = CopyStatus::completed;
  return report;
}

}  // namespace StorrowCore::engine
