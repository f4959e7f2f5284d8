// One job of the queue ("queue.json"): a source, its destinations, the frozen engine input and
// the queue's bookkeeping. The reader is strict: a missing required key, a wrong type or an
// unknown status fails the job and with it the whole file, and so does a history identifier
// that is not an identifier's canonical text (it names the report folder and a line of the
// checksum files) or that a second job of the file has too (the runner finds a job by it).
// Plain value; any thread.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "StorrowCore/CopyConfiguration.h"
#include "StorrowCore/Date.h"
#include "StorrowCore/JsonCoding.h"

namespace Quillmere {

struct QueueJob {
  enum class Status { queued, running, paused, waitingForMedia, interrupted, completed, failed, cancelled };

  std::string id;
  std::string source;
  std::vector<std::string> targets;
  std::string namespace_;  // JSON key "namespace"
  StorrowCore::CopyConfiguration configuration;
  Status status = Status::queued;
  std::string detail;
  std::string cameraLabel;
  std::string cardLabel;
  std::string project;
  StorrowCore::Date createdAt;
  std::string historyID;
  std::optional<std::string> sourceVolumePath;
  std::optional<std::string> sourceVolumeUUID;
  std::optional<std::map<std::string, std::string>> targetVolumeUUIDs;
  // Destination path -> mount point of the volume that held it when the job was queued.
  // Absent in files of earlier versions.
  std::optional<std::map<std::string, std::string>> targetVolumePaths;

  friend bool operator==(const QueueJob&, const QueueJob&) = default;
};

inline constexpr std::array<QueueJob::Status, 8> allQueueJobStatuses{
    QueueJob::Status::queued,          QueueJob::Status::running,     QueueJob::Status::paused,
    QueueJob::Status::waitingForMedia, QueueJob::Status::interrupted, QueueJob::Status::completed,
    QueueJob::Status::failed,          QueueJob::Status::cancelled};

// running, paused or waitingForMedia: the job is under way (or was, when the program ended).
bool isBusyStatus(QueueJob::Status status);

std::string_view rawValue(QueueJob::Status status);
std::optional<QueueJob::Status> queueJobStatusFromRaw(std::string_view text);

StorrowCore::Json toJson(const QueueJob& job);
// Throws StorrowCore::JsonDecodeError.
QueueJob queueJobFromJson(const StorrowCore::Json& value);

StorrowCore::Json queueToJson(const std::vector<QueueJob>& jobs);
// Throws StorrowCore::JsonDecodeError.
std::vector<QueueJob> queueFromJson(const StorrowCore::Json& value);

}  // namespace Quillmere
