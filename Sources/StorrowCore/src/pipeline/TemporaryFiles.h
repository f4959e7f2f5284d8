// Every temporary file name a pipeline run handed out, removed when the run ends, whatever the
// way out. Published temporaries are already gone by then (renamed, or removed after
// compatible publishing), so only unpublished ones are removed. The job's thread.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace StorrowCore::engine {

class TemporaryFiles {
 public:
  TemporaryFiles() = default;
  TemporaryFiles(const TemporaryFiles&) = delete;
  TemporaryFiles& operator=(const TemporaryFiles&) = delete;
  // Removes every name in the order handed out, ignoring errors.
  ~TemporaryFiles();

  // `temporary` as pathText gives it. Returns the index the name is kept under.
  std::size_t add(std::string temporary);
  const std::string& name(std::size_t index) const { return names_.at(index); }

 private:
  // Texts, not paths: a path keeps each of its components apart, several times the text's
  // size, and a card of many files has a temporary per file and destination.
  std::vector<std::string> names_;
};

}  // namespace StorrowCore::engine
