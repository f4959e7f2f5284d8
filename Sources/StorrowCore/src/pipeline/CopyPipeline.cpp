#include "pipeline/CopyPipeline.h"

#include <malloc.h>

#include <utility>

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
  // Every file ends with one baseline per destination: reserved once, so that a card of many
  // files never holds them twice while the vector grows.
  baselines.reserve(plan.files.size() * entry.destinations.size());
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
                     IoBuffer& buffer, bool recordsInReport) {
  CopyReport report;
  DeliveredRecords records;
  {
    // The run's temporaries are removed when `run` goes away, on every way out.
    DirectRun run(configuration, manifest, proofs, preserveLayout, control, onRecord, progress, buffer);
    copyPhase(run);
    publishPhase(run);
    finalChecks(run);

    FileSystem& fs = FileSystem::current();
    report.id = fs.newUuid();
    report.startedAt = run.entry.started;
    report.finishedAt = fs.now();
    records = std::exchange(run.records, {});
  }
  // Only once the run is gone with its plan and baselines are the records made whole: on a card
  // of many files they are the largest thing the job holds. What the run freed goes back to the
  // system first; the allocator would otherwise keep it beside them.
  malloc_trim(0);
  report.configuration = configuration;
  if (recordsInReport) report.records = records.take();
  report.status = CopyStatus::completed;
  return report;
}

}  // namespace StorrowCore::engine
