#include "StorrowCore/JsonCoding.h"

namespace StorrowCore::json {
namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::size_t skipSpace(std::string_view text, std::size_t at) {
  while (at < text.size() && isSpace(text[at])) ++at;
  return at;
}

// The position just after the string that opens at `at` (a quote); npos when it never ends.
std::size_t stringEnd(std::string_view text, std::size_t at) {
  for (++at; at < text.size();) {
    at = text.find_first_of("\"\\", at);
    if (at == std::string_view::npos) return at;
    if (text[at] == '"') return at + 1;
    at += 2;  // an escape and the character it escapes
  }
  return std::string_view::npos;
}

// Where the value that starts at `at` ends: the first ',', ']' or '}' outside strings that is
// not nested deeper than the value's start. npos when the text ends first, closes more than
// it opened or holds a NUL outside strings.
std::size_t valueEnd(std::string_view text, std::size_t at) {
  std::size_t depth = 0;
  while (at < text.size()) {
    char c = text[at];
    if (c == '"') {
      at = stringEnd(text, at);
      if (at == std::string_view::npos) return at;
      continue;
    }
    // The parser takes a NUL for the end of its input: an element followed by one would parse
    // on its own where the whole text does not.
    if (c == '\0') return std::string_view::npos;
    if (c == '{' || c == '[') {
      ++depth;
    } else if (c == '}' || c == ']') {
      if (depth == 0) return at;
      --depth;
    } else if (c == ',' && depth == 0) {
      return at;
    }
    ++at;
  }
  return std::string_view::npos;
}

std::string_view trimmed(std::string_view text) {
  std::size_t begin = skipSpace(text, 0), end = text.size();
  while (end > begin && isSpace(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

}  // namespace

std::optional<std::vector<std::string_view>> arrayElementTexts(std::string_view text) {
  std::size_t at = skipSpace(text, 0);
  if (at == text.size() || text[at] != '[') return std::nullopt;
  std::vector<std::string_view> elements;
  at = skipSpace(text, at + 1);
  if (at < text.size() && text[at] == ']') {
    at = skipSpace(text, at + 1);
  } else {
    while (true) {
      std::size_t end = valueEnd(text, at);
      if (end == std::string_view::npos || text[end] == '}') return std::nullopt;
      elements.push_back(text.substr(at, end - at));
      at = end + 1;
      if (text[end] == ']') break;
    }
    at = skipSpace(text, at);
  }
  if (at != text.size()) return std::nullopt;
  return elements;
}

std::optional<std::string_view> memberText(std::string_view objectText, std::string_view key) {
  std::string_view text = trimmed(objectText);
  if (text.size() < 2 || text.front() != '{' || text.back() != '}') return std::nullopt;
  std::optional<std::string_view> found;
  std::size_t at = skipSpace(text, 1);
  if (text[at] == '}') return std::nullopt;
  while (at < text.size()) {
    if (text[at] != '"') return std::nullopt;
    std::size_t keyEnd = stringEnd(text, at);
    if (keyEnd == std::string_view::npos) return std::nullopt;
    std::string_view name = text.substr(at + 1, keyEnd - at - 2);
    // An escaped key may spell any other: no key is compared then.
    if (name.find('\\') != std::string_view::npos) return std::nullopt;
    at = skipSpace(text, keyEnd);
    if (at == text.size() || text[at] != ':') return std::nullopt;
    std::size_t valueStart = skipSpace(text, at + 1);
    std::size_t end = valueEnd(text, valueStart);
    if (end == std::string_view::npos || text[end] == ']') return std::nullopt;
    if (name == key) {
      // With the key twice the reader keeps one of them: which one is its business.
      if (found) return std::nullopt;
      found = trimmed(text.substr(valueStart, end - valueStart));
    }
    if (text[end] == '}') return end + 1 == text.size() ? found : std::nullopt;
    at = skipSpace(text, end + 1);
  }
  return std::nullopt;
}

}  // namespace StorrowCore::json
