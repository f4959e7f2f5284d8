#include "pipeline/CopyPipeline.h"

#include "naming/SourcePath.h"
#include "pipeline/DirectRun.h"
#include "system/FileSystem.h"

namespace StorrowCore::engine {

DirectRun::DirectRun(const CopyConfiguration& jobConfiguration,
                     const std::optional<std::vector<MediaFile>>& jobManifest, const SourceProofs& jobProofs,
                     bool jobPreservesLayout, CopyControl& jobControl,
                     const StorrowEngine::RecordHandler& recordHandler,
                     const StorrowEngine::ProgressHandler& progressHandler, IoBuffer& ioBuffer)
    : configuration(jobConfiguration),
      manifest(jobManifest),
      proofs(jobProofs),
      preserveLayout(jobPreservesLayout),
      control(jobControl),
      onRecord(recordHandler),
      buffer(ioBuffer),
      entry(checkEntry(configuration, control)),
      roots(entry.sourceRoot, entry.destinations),
      plan(planRun(configuration, manifest, entry.sourceRoot, control)),
      progress(static_cast<std::int64_t>(plan.files.size()), static_cast<std::int64_t>(entry.destinations.size()),
               plan.plannedBytes, configuration.verify, progressHandler),
      publishedAhead(entry.destinations.size()),
      ahead(configuration.verify, control) {
  // Every file ends with one record per destination: reserved once, so that a card of many
  // files never holds the records twice while the vector grows.
  const std::size_t outcomes = plan.files.size() * entry.destinations.size();
  records.reserve(outcomes);
  baselines.reserve(outcomes);
}

void DirectRun::deliver(CopyRecord record, std::optional<VerifiedTarget> baseline) {
  synchronisation.finish();
  records.add(record);
  baselines.push_back(std::move(baseline));
  if (onRecord) onRecord(record);
}

std::filesystem::path DirectRun::sourceOf(const MediaFile& file) const {
  return sourceFilePath(entry.sourceRoot, file.relativePath);
}

CopyReport runDirect(const CopyConfiguration& configuration, const std::optional<std::vector<MediaFile>>& manifest,
                     const SourceProofs& proofs, bool preserveLayout, CopyControl& control,
                     const StorrowEngine::RecordHandler& onRecord, const StorrowEngine::ProgressHandler& progress,
                     IoBuffer& buffer) {
  // The run's temporaries are removed when `run` goes away, on every way out.
  DirectRun run(configuration, manifest, proofs, preserveLayout, control, onRecord, progress, buffer);
  copyPhase(run);
  publishPhase(run);
  finalChecks(run);

  CopyReport report;
  FileSystem& fs = FileSystem::current();
  report.id = fs.newUuid();
  report.startedAt = run.entry.started;
  report.finishedAt = fs.now();
  report.configuration = configuration;
  // The baselines served the final checks only; the records are made whole once they are gone.
  run.baselines = {};
  report.records = run.records.take();
  report.status = CopyStatus::completed;
  return report;
}

}  // namespace StorrowCore::engine
