// Sample records with every field set, for round trips and start-up files.
#pragma once

#include "Model/HistoryEntry.h"
#include "Model/QueueJob.h"
#include "Model/WorkflowPreset.h"

namespace ModelTesting {

inline StorrowCore::CopyConfiguration sampleConfiguration(const std::string& source = "/media/alice/CARD") {
  StorrowCore::CopyConfiguration c;
  c.source = source;
  c.destinations = {"/mnt/primary", "/mnt/backup 2"};
  c.relativeFolder = "2024.05.01/CARD";
  c.mediaOnly = true;
  c.keepParents = true;
  c.categorize = true;
  c.verify = StorrowCore::VerificationMode::md5;
  c.conflictPolicy = StorrowCore::ConflictPolicy::skip;
  StorrowCore::ScanOptions filter;
  filter.extensions = std::vector<std::string>{"arw"};
  c.filter = filter;
  c.filenameTemplate = "{original}";
  c.templateValues = std::map<std::string, std::string>{{"card", "01"}};
  c.backupFromPrimary = true;
  c.compactTimelapseFolders = true;
  return c;
}

inline Quillmere::QueueJob sampleJob(const std::string& historyID, Quillmere::QueueJob::Status status) {
  Quillmere::QueueJob job;
  job.id = "J-" + historyID;
  job.source = "/media/alice/CARD";
  job.targets = {"/mnt/primary", "/mnt/backup 2"};
  job.namespace_ = "2024.05.01/CARD";
  job.configuration = sampleConfiguration();
  job.status = status;
  job.detail = "等待开始";
  job.cameraLabel = "A 机";
  job.cardLabel = "01";
  job.project = "p/q";
  job.createdAt = StorrowCore::dateFromSecondsSince2001(736000000);
  job.historyID = historyID;
  job.sourceVolumePath = "/media/alice/CARD";
  job.sourceVolumeUUID = "3A5F-1B2C";
  job.targetVolumeUUIDs = std::map<std::string, std::string>{{"/mnt/primary", "U1"}};
  job.targetVolumePaths = std::map<std::string, std::string>{{"/mnt/primary", "/mnt/primary"}};
  return job;
}

inline Quillmere::HistoryEntry sampleEntry(const std::string& id, const std::string& status) {
  Quillmere::HistoryEntry e;
  e.id = id;
  e.date = StorrowCore::dateFromSecondsSince2001(736000000);
  e.source = "/media/alice/CARD";
  e.targets = {"/mnt/primary"};
  e.status = status;
  e.detail = "d";
  e.count = 3;
  e.bytes = 300;
  e.namespace_ = "2024.05.01/CARD";
  return e;
}

}  // namespace ModelTesting
