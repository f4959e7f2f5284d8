#include "pipeline/TemporaryFiles.h"

#include <utility>

#include "system/FileSystem.h"

namespace StorrowCore::engine {

TemporaryFiles::~TemporaryFiles() {
  FileSystem& fs = FileSystem::current();
  for (const auto& name : names_) fs.unlink(name);
}

std::size_t TemporaryFiles::add(std::string temporary) {
  names_.push_back(std::move(temporary));
  return names_.size() - 1;
}

}  // namespace StorrowCore::engine
