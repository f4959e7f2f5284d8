/*
 * Handles paths as plain text: sourceFilePath adds no second "/" after the root folder, and
 * lastComponent returns a view into its argument, which must outlive it.
 */
#include "naming/SourcePath.h"

#include "StorrowCore/FileUrl.h"

namespace StorrowCore::engine {

std::string sourceFilePath(const std::filesystem::path& sourceRoot, std::string_view relativePath) {
  std::string path = withoutTrailingSlash(sourceRoot).string();
  if (path != "/") path += '/';
  path += relativePath;
  return path;
}

std::string_view lastComponent(std::string_view path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace StorrowCore::engine
