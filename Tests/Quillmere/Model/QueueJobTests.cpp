// The strict reader of "queue.json" and the jobs' JSON form.
#include <gtest/gtest.h>

#include "Model/QueueJob.h"
#include "RecordSamples.h"
#include "StorrowCore/JsonCoding.h"

using namespace Quillmere;
using StorrowCore::Json;

namespace {

TEST(QueueJobCoding, EveryFieldAndEveryStatusSurvivesARoundTrip) {
  std::vector<QueueJob> jobs;
  for (auto status : allQueueJobStatuses)
    jobs.push_back(ModelTesting::sampleJob(std::string("H").append(rawValue(status)), status));
  EXPECT_EQ(queueFromJson(StorrowCore::json::parse(queueToJson(jobs).dump())), jobs);
}

TEST(QueueJobCoding, StatusesAreStoredAsTheirCaseNames) {
  const char* names[] = {"queued",      "running",   "paused", "waitingForMedia",
                         "interrupted", "completed", "failed", "cancelled"};
  for (std::size_t i = 0; i < allQueueJobStatuses.size(); ++i) {
    EXPECT_EQ(rawValue(allQueueJobStatuses[i]), names[i]);
    EXPECT_EQ(toJson(ModelTesting::sampleJob("H", allQueueJobStatuses[i]))["status"], names[i]);
  }
}

TEST(QueueJobCoding, AFileWithoutTheVolumeFieldsLoadsWithThemAbsent) {
  auto job = ModelTesting::sampleJob("H", QueueJob::Status::queued);
  Json value = toJson(job);
  for (const char* key : {"sourceVolumePath", "sourceVolumeUUID", "targetVolumeUUIDs", "targetVolumePaths"})
    value.erase(key);
  auto read = queueJobFromJson(value);
  EXPECT_FALSE(read.sourceVolumePath);
  EXPECT_FALSE(read.sourceVolumeUUID);
  EXPECT_FALSE(read.targetVolumeUUIDs);
  job.sourceVolumePath.reset();
  job.sourceVolumeUUID.reset();
  job.targetVolumeUUIDs.reset();
  job.targetVolumePaths.reset();
  EXPECT_EQ(read, job);
  EXPECT_EQ(toJson(read).count("targetVolumeUUIDs"), 0u);
}

TEST(QueueJobCoding, EveryRequiredKeyIsRequiredAndTheStatusMustBeKnown) {
  Json good = toJson(ModelTesting::sampleJob("H", QueueJob::Status::queued));
  for (const char* key : {"id", "source", "targets", "namespace", "configuration", "status", "detail", "cameraLabel",
                          "cardLabel", "project", "createdAt", "historyID"}) {
    Json bad = good;
    bad.erase(key);
    EXPECT_THROW(queueJobFromJson(bad), StorrowCore::JsonDecodeError) << key;
  }
  for (const char* status : {"Queued", "done", "waiting"}) {
    Json bad = good;
    bad["status"] = status;
    EXPECT_THROW(queueJobFromJson(bad), StorrowCore::JsonDecodeError) << status;
  }
  Json badMap = good;
  badMap["targetVolumeUUIDs"] = Json{{"/mnt/a", 1}};
  EXPECT_THROW(queueJobFromJson(badMap), StorrowCore::JsonDecodeError);
  // One bad job fails the whole list.
  Json file = Json::array({good, Json::object()});
  EXPECT_THROW(queueFromJson(file), StorrowCore::JsonDecodeError);
}

TEST(QueueJobCoding, AHistoryIdentifierThatCannotNameAJobFailsTheFile) {
  // An empty one would read as "no job" while the job runs; the others cannot name a report folder.
  Json good = toJson(ModelTesting::sampleJob("H", QueueJob::Status::queued));
  for (std::string id : {std::string(""), std::string("."), std::string(".."), std::string("a/b"), std::string("a\\b"),
                         std::string("a\0b", 3)}) {
    Json bad = good;
    bad["historyID"] = id;
    EXPECT_THROW(queueFromJson(Json::array({bad})), StorrowCore::JsonDecodeError) << id;
  }
  good["historyID"] = "0F8FAD5B-D9CB-469F-A165-70867728950E";
  EXPECT_EQ(queueFromJson(Json::array({good})).at(0).historyID, "0F8FAD5B-D9CB-469F-A165-70867728950E");
}

}  // namespace
