/*
 * Returns a copy of the first "/"-separated component longer than kNameByteLimit; the limit counts
 * bytes, not characters, and a name of exactly that length passes.
 */
#include "StorrowCore/NameLimit.h"

namespace StorrowCore {

std::optional<std::string> overlongName(std::string_view path) {
  std::size_t at = 0;
  while (at <= path.size()) {
    std::size_t slash = path.find('/', at);
    if (slash == std::string_view::npos) slash = path.size();
    if (slash - at > kNameByteLimit) return std::string(path.substr(at, slash - at));
    at = slash + 1;
  }
  return std::nullopt;
}

}  // namespace StorrowCore
