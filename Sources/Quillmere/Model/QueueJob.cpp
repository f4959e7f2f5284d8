/*
 * Converts queue jobs to and from their stored JSON, and statuses to and from the words used
 * there. Writing goes from queueToJson() through toJson() for each job, and reading mirrors it
 * through queueFromJson() and queueJobFromJson(). Failures travel as exceptions through both
 * readers, so a caller gets the complete queue or nothing. A key added to one direction has to be
 * added to the other.
 */
#include "Model/QueueJob.h"

#include <set>

#include "Model/Identifiers.h"
#include "Model/StoredDates.h"
#include "StorrowCore/CopyJson.h"

namespace Quillmere {

using StorrowCore::Json;
using StorrowCore::JsonDecodeError;
namespace json = StorrowCore::json;

bool isBusyStatus(QueueJob::Status status) {
  return status == QueueJob::Status::running || status == QueueJob::Status::paused ||
         status == QueueJob::Status::waitingForMedia;
}

// These words are the stored form: changing one makes queueJobFromJson() reject files that already
// hold the old word. The views point at string literals, so they stay valid after the call.
std::string_view rawValue(QueueJob::Status status) {
  switch (status) {
    case QueueJob::Status::queued: return "queued";
    case QueueJob::Status::running: return "running";
    case QueueJob::Status::paused: return "paused";
    case QueueJob::Status::waitingForMedia: return "waitingForMedia";
    case QueueJob::Status::interrupted: return "interrupted";
    case QueueJob::Status::completed: return "completed";
    case QueueJob::Status::failed: return "failed";
    case QueueJob::Status::cancelled: return "cancelled";
  }
  return "queued";
}

// Searches with rawValue() itself, so both directions share one set of words. A new status needs a
// case there and an entry in allQueueJobStatuses; without the entry it would be written but
// refused on reading. The comparison is exact: "Running" matches nothing.
std::optional<QueueJob::Status> queueJobStatusFromRaw(std::string_view text) {
  for (auto status : allQueueJobStatuses)
    if (rawValue(status) == text) return status;
  return std::nullopt;
}

Json toJson(const QueueJob& job) {
  Json out{{"id", job.id},
           {"source", job.source},
           {"targets", job.targets},
           {"namespace", job.namespace_},
           {"configuration", StorrowCore::toJson(job.configuration)},
           {"status", std::string(rawValue(job.status))},
           {"detail", job.detail},
           {"cameraLabel", job.cameraLabel},
           {"cardLabel", job.cardLabel},
           {"project", job.project},
           {"createdAt", storedDate(job.createdAt)},
           {"historyID", job.historyID}};
  // An unset optional writes no key at all, while a map that is set but empty still writes one,
  // which keeps the two states apart in the file.
  if (job.sourceVolumePath) out["sourceVolumePath"] = *job.sourceVolumePath;
  if (job.sourceVolumeUUID) out["sourceVolumeUUID"] = *job.sourceVolumeUUID;
  if (job.targetVolumeUUIDs) out["targetVolumeUUIDs"] = *job.targetVolumeUUIDs;
  if (job.targetVolumePaths) out["targetVolumePaths"] = *job.targetVolumePaths;
  return out;
}

QueueJob queueJobFromJson(const Json& value) {
  json::requireObject(value, "QueueJob");
  QueueJob job;
  job.id = json::requireString(value, "id");
  job.source = json::requireString(value, "source");
  job.targets = json::asStringArray(json::require(value, "targets"), "targets");
  job.namespace_ = json::requireString(value, "namespace");
  job.configuration = StorrowCore::copyConfigurationFromJson(json::require(value, "configuration"));
  auto status = queueJobStatusFromRaw(json::requireString(value, "status"));
  // An unknown word is refused rather than read as queued, the field's default, which would make
  // the job look as if it had yet to run.
  if (!status) throw JsonDecodeError("unknown value for QueueJob.Status");
  job.status = *status;
  job.detail = json::requireString(value, "detail");
  job.cameraLabel = json::requireString(value, "cameraLabel");
  job.cardLabel = json::requireString(value, "cardLabel");
  job.project = json::requireString(value, "project");
  job.createdAt = readStoredDate(json::require(value, "createdAt"), "createdAt");
  job.historyID = json::requireString(value, "historyID");
  if (!isCanonicalIdentifier(job.historyID)) throw JsonDecodeError("QueueJob.historyID is no identifier");
  job.sourceVolumePath = json::optionalString(value, "sourceVolumePath");
  job.sourceVolumeUUID = json::optionalString(value, "sourceVolumeUUID");
  // An absent key leaves the optional unset; a present one has to convert, or the whole job fails.
  if (json::has(value, "targetVolumeUUIDs"))
    job.targetVolumeUUIDs = json::asStringMap(value.at("targetVolumeUUIDs"), "targetVolumeUUIDs");
  if (json::has(value, "targetVolumePaths"))
    job.targetVolumePaths = json::asStringMap(value.at("targetVolumePaths"), "targetVolumePaths");
  return job;
}

Json queueToJson(const std::vector<QueueJob>& jobs) {
  // Created as an array explicitly, so that an empty queue still has the one shape queueFromJson()
  // accepts.
  Json out = Json::array();
  for (const auto& job : jobs) out.push_back(toJson(job));
  return out;
}

std::vector<QueueJob> queueFromJson(const Json& value) {
  if (!value.is_array()) throw JsonDecodeError("expected an array: queue");
  std::vector<QueueJob> out;
  out.reserve(value.size());
  std::set<std::string> historyIDs;
  for (const auto& item : value) {
    // Decoded before the duplicate check, which needs the job's identifier. Jobs keep the order of
    // the array.
    out.push_back(queueJobFromJson(item));
    // Every status change is made to the first job of an identifier: a second one could never
    // leave "queued" and would run again after every end.
    if (!historyIDs.insert(out.back().historyID).second) throw JsonDecodeError("QueueJob.historyID used twice");
  }
  return out;
}

}  // namespace Quillmere
