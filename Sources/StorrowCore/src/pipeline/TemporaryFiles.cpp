#include "pipeline/TemporaryFiles.h"

#include "system/FileSystem.h"
#include "system/Guards.h"

namespace StorrowCore::engine {

TemporaryFiles::~TemporaryFiles() {
  FileSystem& fs = FileSystem::current();
  for (const auto& name : names_) fs.unlink(name);
}

std::size_t TemporaryFiles::add(const std::filesystem::path& temporary) {
  names_.push_back(pathText(temporary));
  return names_.size() - 1;
}

}  // namespace StorrowCore::engine
