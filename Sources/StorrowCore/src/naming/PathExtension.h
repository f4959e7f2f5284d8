// A file name's extension as the stored names and filters treat it: the text after the last
// "." of the last "/"-separated component; a name without a ".", with the "." only in front
// (".hidden") or only at the end ("name.") has none. Pure functions; any thread.
#pragma once

#include <string_view>

namespace StorrowCore::engine {

// The extension without its ".", or empty.
inline std::string_view pathExtension(std::string_view path) {
  std::string_view name = path.substr(path.rfind('/') + 1);  // npos + 1 == 0: the whole text
  std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return {};
  return name.substr(dot + 1);
}

// The last component without "." and its extension; the whole component when it has none.
inline std::string_view deletingPathExtension(std::string_view path) {
  std::string_view name = path.substr(path.rfind('/') + 1);
  std::string_view extension = pathExtension(name);
  if (extension.empty()) return name;
  return name.substr(0, name.size() - extension.size() - 1);
}

}  // namespace StorrowCore::engine
