// The strict reader of "queue.json" and the jobs' JSON form.
#include <gtest/gtest.h>

#include "Model/QueueJob.h"
#include "RecordSamples.h"
#include "StorrowCore/JsonCoding.h"

using namespace Quillmere;
using StorrowCore::Json;

namespace {

// The list goes through dump and parse, so the comparison covers the text as it would lie in a
// file and not just the Json value in memory. A field that the writer or the reader leaves out
// shows up as an unequal job.
TEST(QueueJobCoding, EveryFieldAndEveryStatusSurvivesARoundTrip) {
  std::vector<QueueJob> jobs;
  jobs.reserve(allQueueJobStatuses.size());
  // The size before each push numbers the jobs 0, 1, 2 and so on. Distinct identifiers are needed
  // because the reader refuses two jobs with one historyID.
  for (auto status : allQueueJobStatuses)
    jobs.push_back(ModelTesting::sampleJob(ModelTesting::sampleIdentifier(jobs.size()), status));
  EXPECT_EQ(queueFromJson(StorrowCore::json::parse(queueToJson(jobs).dump())), jobs);
}

TEST(QueueJobCoding, StatusesAreStoredAsTheirCaseNames) {
  const char* names[] = {"queued",      "running",   "paused", "waitingForMedia",
                         "interrupted", "completed", "failed", "cancelled"};
  // The two lists are paired by position, so a status added to allQueueJobStatuses needs its name
  // at the same place in names.
  for (std::size_t i = 0; i < allQueueJobStatuses.size(); ++i) {
    EXPECT_EQ(rawValue(allQueueJobStatuses[i]), names[i]);
    EXPECT_EQ(toJson(ModelTesting::sampleJob(ModelTesting::sampleIdentifier(0), allQueueJobStatuses[i]))["status"],
              names[i]);
  }
}

TEST(QueueJobCoding, AFileWithoutTheVolumeFieldsLoadsWithThemAbsent) {
  auto job = ModelTesting::sampleJob(ModelTesting::sampleIdentifier(0), QueueJob::Status::queued);
  Json value = toJson(job);
  for (const char* key : {"sourceVolumePath", "sourceVolumeUUID", "targetVolumeUUIDs", "targetVolumePaths"})
    value.erase(key);
  auto read = queueJobFromJson(value);
  EXPECT_FALSE(read.sourceVolumePath);
  EXPECT_FALSE(read.sourceVolumeUUID);
  EXPECT_FALSE(read.targetVolumeUUIDs);
  // The expected job loses the same four fields, so the comparison also proves that the reader
  // left everything else alone.
  job.sourceVolumePath.reset();
  job.sourceVolumeUUID.reset();
  job.targetVolumeUUIDs.reset();
  job.targetVolumePaths.reset();
  EXPECT_EQ(read, job);
  // An absent optional is written as no key at all, not as a null value.
  EXPECT_EQ(toJson(read).count("targetVolumeUUIDs"), 0u);
}

TEST(QueueJobCoding, EveryRequiredKeyIsRequiredAndTheStatusMustBeKnown) {
  Json good = toJson(ModelTesting::sampleJob(ModelTesting::sampleIdentifier(0), QueueJob::Status::queued));
  for (const char* key : {"id", "source", "targets", "namespace", "configuration", "status", "detail", "cameraLabel",
                          "cardLabel", "project", "createdAt", "historyID"}) {
    // A fresh copy for each key leaves one key missing at a time, so each throw belongs to the key
    // named in the failure text.
    Json bad = good;
    bad.erase(key);
    EXPECT_THROW(queueJobFromJson(bad), StorrowCore::JsonDecodeError) << key;
  }
  // "Queued" differs from a stored name in case alone: the match is exact.
  for (const char* status : {"Queued", "done", "waiting"}) {
    Json bad = good;
    bad["status"] = status;
    EXPECT_THROW(queueJobFromJson(bad), StorrowCore::JsonDecodeError) << status;
  }
  Json badMap = good;
  // The map's values have to be strings; a number is refused, not converted.
  badMap["targetVolumeUUIDs"] = Json{{"/mnt/a", 1}};
  EXPECT_THROW(queueJobFromJson(badMap), StorrowCore::JsonDecodeError);
  // One bad job fails the whole list.
  Json file = Json::array({good, Json::object()});
  EXPECT_THROW(queueFromJson(file), StorrowCore::JsonDecodeError);
}

TEST(QueueJobCoding, AHistoryIdentifierThatIsNoCanonicalIdentifierFailsTheFile) {
  // It names the report folder and a line of the checksum files: only the canonical text of a
  // UUID, upper-case, can do both as it is.
  const std::string canonical = "0F8FAD5B-D9CB-469F-A165-70867728950E";
  Json good = toJson(ModelTesting::sampleJob(canonical, QueueJob::Status::queued));
  // The explicit length 3 keeps the zero byte inside "a\0b". The entries with a line break or
  // braces contain a whole valid identifier, so a search within the text would wrongly accept
  // them. The last one has 36 characters and four hyphens like a canonical identifier, but the
  // hyphens stand in the wrong places.
  for (const std::string& id :
       {std::string(""), std::string("."), std::string(".."), std::string("a/b"), std::string("a\\b"),
        std::string("a\0b", 3), std::string("H-a"), std::string("0f8fad5b-d9cb-469f-a165-70867728950e"),
        canonical + "\n0F8FAD5B", "\n" + canonical, "{" + canonical + "}", canonical.substr(0, 35) + "G",
        std::string("0F8FAD5BD9CB-469F-A165-70867728950E-")}) {
    Json bad = good;
    bad["historyID"] = id;
    EXPECT_THROW(queueFromJson(Json::array({bad})), StorrowCore::JsonDecodeError) << id;
  }
  // The unchanged job loads, so the refusals above come from historyID alone.
  EXPECT_EQ(queueFromJson(Json::array({good})).at(0).historyID, canonical);
}

TEST(QueueJobCoding, TwoJobsOfOneHistoryIdentifierFailTheFile) {
  // Status changes go to the first job of an identifier: the second would stay queued for ever.
  Json first = toJson(ModelTesting::sampleJob("0F8FAD5B-D9CB-469F-A165-70867728950E", QueueJob::Status::queued));
  Json second = first;
  // With different ids, the shared historyID is the one thing left to refuse. Changing it below
  // makes the same two jobs load.
  second["id"] = "J-second";
  EXPECT_THROW(queueFromJson(Json::array({first, second})), StorrowCore::JsonDecodeError);
  second["historyID"] = "1F8FAD5B-D9CB-469F-A165-70867728950E";
  EXPECT_EQ(queueFromJson(Json::array({first, second})).size(), 2u);
}

}  // namespace
