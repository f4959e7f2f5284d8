// Every temporary file name a pipeline run handed out, removed when the run ends, whatever the
// way out. Published temporaries are already gone by then (renamed, or removed after
// compatible publishing), so only unpublished ones are removed. The job's thread.
#pragma once

#include <filesystem>
#include <vector>

namespace StorrowCore::engine {

class TemporaryFiles {
 public:
  TemporaryFiles() = default;
  TemporaryFiles(const TemporaryFiles&) = delete;
  TemporaryFiles& operator=(const TemporaryFiles&) = delete;
  // Removes every name in the order handed out, ignoring errors.
  ~TemporaryFiles();

  void add(const std::filesystem::path& temporary) { names_.push_back(temporary); }

 private:
  std::vector<std::filesystem::path> names_;
};

}  // namespace StorrowCore::engine
