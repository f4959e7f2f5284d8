/*
 * Reads a file by streaming its buffer into a string; an empty file gives an empty string, not
 * none.
 */
#include "Platform/KernelTextFile.h"

#include <fstream>
#include <sstream>

namespace Quillmere {

std::optional<std::string> readKernelTextFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return text.str();
}

}  // namespace Quillmere
