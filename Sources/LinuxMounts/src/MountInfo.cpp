/*
 * Turns the text of a Linux mountinfo table into mount entries, in table order. The text is cut
 * into lines, each line into fields, and the fields are converted and unescaped into one entry. A
 * line that does not parse is dropped without affecting the others, so the result can be shorter
 * than the table.
 */
#include "LinuxMounts/MountInfo.h"

#include <charconv>
#include <optional>

namespace LinuxMounts {
namespace {

bool isOctal(char c) { return c >= '0' && c <= '7'; }

std::vector<std::string_view> splitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && line[at] == ' ') ++at;
    std::size_t end = line.find(' ', at);
    if (end == std::string_view::npos) end = line.size();
    if (end > at) fields.push_back(line.substr(at, end - at));
    at = end;
  }
  return fields;
}

template <typename T>
std::optional<T> number(std::string_view text) {
  T value{};
  // The whole text must be consumed: "98x", an empty field and an overflowing number all give
  // nullopt.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<MountEntry> parseLine(std::string_view line) {
  auto fields = splitFields(line);
  // 36 35 98:0 /mnt1 /mnt/parent rw,noatime master:1 - ext3 /dev/root rw,errors=continue
  if (fields.size() < 10) return std::nullopt;
  // Six fixed fields come first, then zero or more optional ones. In the sample line "-" is field
  // 7, so the type is field 8 and the source field 9.
  std::size_t separator = 6;
  while (separator < fields.size() && fields[separator] != "-") ++separator;
  // Optional fields end at "-", which is followed by the type, the source and the options.
  if (separator + 2 >= fields.size()) return std::nullopt;
  MountEntry entry;
  auto id = number<int>(fields[0]);
  auto parent = number<int>(fields[1]);
  auto colon = fields[2].find(':');
  if (!id || !parent || colon == std::string_view::npos) return std::nullopt;
  auto major = number<unsigned>(fields[2].substr(0, colon));
  auto minor = number<unsigned>(fields[2].substr(colon + 1));
  if (!major || !minor) return std::nullopt;
  entry.mountId = *id;
  entry.parentId = *parent;
  entry.major = *major;
  entry.minor = *minor;
  entry.root = unescapeMountField(fields[3]);
  entry.mountPoint = unescapeMountField(fields[4]);
  entry.options = std::string(fields[5]);
  entry.fsType = unescapeMountField(fields[separator + 1]);
  entry.source = unescapeMountField(fields[separator + 2]);
  if (separator + 3 < fields.size()) entry.superOptions = std::string(fields[separator + 3]);
  if (!entry.mountPoint.is_absolute()) return std::nullopt;
  return entry;
}

}  // namespace

std::string unescapeMountField(std::string_view field) {
  std::string out;
  out.reserve(field.size());
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size() && isOctal(field[i + 1]) && isOctal(field[i + 2]) &&
        isOctal(field[i + 3])) {
      // For "\040" this is 0 * 64 + 4 * 8 + 0 = 32, a space.
      int value = (field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0');
      // Three octal digits reach 511, more than a byte holds; such a sequence, like an incomplete
      // one, is copied literally.
      if (value <= 0xFF) {
        out.push_back(static_cast<char>(value));
        i += 3;
        continue;
      }
    }
    out.push_back(field[i]);
  }
  return out;
}

std::vector<MountEntry> parseMountInfo(std::string_view text) {
  std::vector<MountEntry> entries;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    if (auto entry = parseLine(text.substr(at, end - at))) entries.push_back(std::move(*entry));
    // Steps over the newline; for a last line without one it passes the end and stops the loop.
    at = end + 1;
  }
  return entries;
}

}  // namespace LinuxMounts
