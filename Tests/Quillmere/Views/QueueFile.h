// Reading and writing the state folder's JSON files as the tests look at them on disk.
#pragma once

#include <filesystem>
#include <string>

#include "StorrowCore/JsonCoding.h"
#include "TempDir.h"

namespace ViewsTesting {

inline void writeJson(const std::filesystem::path& path, const StorrowCore::Json& value) {
  TestSupport::writeFile(path, value.dump(2));
}

inline StorrowCore::Json readJson(const std::filesystem::path& path) {
  return StorrowCore::Json::parse(TestSupport::readFile(path));
}

// The stored job with this id in the state folder's queue file; null when it is not there.
inline StorrowCore::Json storedJob(const std::filesystem::path& state, const std::string& id) {
  for (const auto& job : readJson(state / "queue.json"))
    if (job.at("id") == id) return job;
  return nullptr;
}

// The status of the job with this id in the queue file; "" when it is not there.
inline std::string storedStatus(const std::filesystem::path& state, const std::string& id) {
  auto job = storedJob(state, id);
  return job.is_null() ? std::string() : job.at("status").get<std::string>();
}

}  // namespace ViewsTesting
