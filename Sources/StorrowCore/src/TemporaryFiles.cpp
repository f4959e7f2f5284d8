/*
 * Unlinks each path still listed in names_ through the current FileSystem upon destruction.
 */
#include "TemporaryFiles.h"

#include "FileSystem.h"
#include "Guards.h"

namespace StorrowCore::engine {

TemporaryFiles::~TemporaryFiles() {
  FileSystem& fs = FileSystem::current();
  for (const auto& name : names_) fs.unlink(pathText(name));
}

}  // namespace StorrowCore::engine
