/*
 * Walks the text one line at a time, remembering only whether the current line lies in the wanted
 * group, and turns the first match into a value by trimming it first and unescaping it second.
 */
#include "DesktopEntries/DesktopEntryValue.h"

namespace DesktopEntries {
namespace {

std::string_view trimmed(std::string_view text) {
  auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

std::string unescapedString(std::string_view value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '\\' || i + 1 == value.size()) {
      out.push_back(value[i]);
      continue;
    }
    switch (value[++i]) {
      case 's': out.push_back(' '); break;
      case 'n': out.push_back('\n'); break;
      case 't': out.push_back('\t'); break;
      case 'r': out.push_back('\r'); break;
      case '\\': out.push_back('\\'); break;
      // An unknown escape keeps its backslash: \" stays two characters, which execArguments can
      // still resolve inside quotes.
      default: out.push_back('\\'); out.push_back(value[i]);
    }
  }
  return out;
}

}  // namespace

std::optional<std::string> desktopEntryValue(std::string_view file, std::string_view key) {
  bool inGroup = false;
  std::size_t at = 0;
  while (at < file.size()) {
    std::size_t end = file.find('\n', at);
    if (end == std::string_view::npos) end = file.size();
    auto line = trimmed(file.substr(at, end - at));
    // Lands past the end when the last line has no line feed (end is then the size), which ends
    // the loop.
    at = end + 1;
    if (line.empty() || line.front() == '#') continue;
    if (line.front() == '[') {
      inGroup = line == "[Desktop Entry]";
      continue;
    }
    if (!inGroup) continue;
    auto equals = line.find('=');
    if (equals == std::string_view::npos || trimmed(line.substr(0, equals)) != key) continue;
    // Trimming comes before unescaping, so a leading \s survives as a real space.
    return unescapedString(trimmed(line.substr(equals + 1)));
  }
  return std::nullopt;
}

}  // namespace DesktopEntries
