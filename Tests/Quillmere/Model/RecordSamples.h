// Sample records with every field set, for round trips and start-up files.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "Model/HistoryEntry.h"
#include "Model/QueueJob.h"
#include "Model/WorkflowPreset.h"

namespace ModelTesting {

// The n-th of a run of canonical identifiers, for records that a reader must accept.
inline std::string sampleIdentifier(std::size_t n) {
  // Pads the number to the twelve digits of the last group: 7 becomes 000000000007. A number of
  // more than twelve digits does not fit, because the unsigned subtraction would wrap round.
  std::string tail = std::to_string(n);
  return "0F8FAD5B-D9CB-469F-A165-" + std::string(12 - tail.size(), '0') + tail;
}

// A canonical identifier that stands for a name: the same name gives the same one.
inline std::string sampleIdentifier(std::string_view name) {
  // 64-bit FNV-1a; the multiplication is meant to wrap. Reading the name as unsigned char keeps
  // bytes above 127 from being sign-extended into the upper bits.
  std::uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : name) hash = (hash ^ c) * 1099511628211ull;
  // Twelve digits and the closing zero. The mask keeps 48 bits, which is exactly twelve
  // hexadecimal digits, and %012llX writes them in upper case because the queue reader refuses
  // lower case. The fixed front part differs from the numbered overload's, so the two never give
  // the same identifier.
  char tail[13];
  std::snprintf(tail, sizeof tail, "%012llX", static_cast<unsigned long long>(hash & 0xFFFFFFFFFFFFull));
  return std::string("1E2D3C4B-5A69-4788-9A0B-") + tail;
}

// The default source is the one sampleJob and sampleEntry use, so the records agree with each
// other.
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

// The identifier is used as given, so a job meant for the queue reader needs a canonical one, and
// a list of jobs needs a different one for each. The id is derived from it and differs along with
// it.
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
  // Only the first of the two targets has an entry, so the maps need not cover each target.
  job.targetVolumeUUIDs = std::map<std::string, std::string>{{"/mnt/primary", "U1"}};
  job.targetVolumePaths = std::map<std::string, std::string>{{"/mnt/primary", "/mnt/primary"}};
  return job;
}

// Accepts any text as id and does not set reportPath; a test that needs a report adds the path
// itself.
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
