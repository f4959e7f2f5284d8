#include "pipeline/TemporaryFiles.h"

#include "system/FileSystem.h"
#include "system/Guards.h"

namespace StorrowCore::engine {

TemporaryFiles::~TemporaryFiles() {
  FileSystem& fs = FileSystem::current();
  for (const auto& name : names_) fs.unlink(pathText(name));
}

}  // namespace StorrowCore::engine
