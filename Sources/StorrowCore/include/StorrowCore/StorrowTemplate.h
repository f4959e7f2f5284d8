// Folder and file naming templates. Rendering refuses any value or result that could leave the
// job folder or name a hidden component. Pure functions (apart from reading the local time
// zone); any thread.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "StorrowCore/Date.h"

namespace StorrowCore {

struct StorrowTemplate {
  // Renders a folder template ("{date}/{project}/{camera}/{card}/{source}") into a relative
  // "/"-separated folder. Throws StorrowError (unsafePath, invalidConfiguration).
  static std::string folder(const std::string& templateText, std::map<std::string, std::string> values,
                            const std::filesystem::path& source, Date date);

  // Renders a file-name template ("{original}_{sequence}") for one source file.
  // Throws StorrowError (unsafePath, invalidConfiguration).
  static std::string filename(const std::string& templateText, const std::filesystem::path& original,
                              std::int64_t sequence);
};

}  // namespace StorrowCore
