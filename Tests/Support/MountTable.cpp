/*
 * Parses /proc/self/mountinfo line by line into MountEntry values, which isMountPoint() searches
 * for an exact path. Fields are split at whitespace first and unescaped afterwards, since a
 * decoded space would split a path in two.
 */
#include "MountTable.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace TestSupport {

namespace {

// mountinfo writes space, tab, newline and backslash in paths as three-digit octal escapes.
std::string unescape(const std::string& field) {
  std::string out;
  out.reserve(field.size());
  for (std::size_t i = 0; i < field.size(); ++i) {
    // Needs three digits after the backslash: `\040` becomes a space (4 * 8 = 32), while a
    // backslash without them is copied as it stands.
    if (field[i] == '\\' && i + 3 < field.size()) {
      const std::string digits = field.substr(i + 1, 3);
      if (digits.find_first_not_of("01234567") == std::string::npos) {
        out.push_back(static_cast<char>(std::stoi(digits, nullptr, 8)));
        i += 3;
        continue;
      }
    }
    out.push_back(field[i]);
  }
  return out;
}

}  // namespace

std::vector<MountEntry> readMountTable() {
  std::ifstream in("/proc/self/mountinfo");
  if (!in) throw std::runtime_error("cannot read /proc/self/mountinfo");
  std::vector<MountEntry> entries;
  std::string line;
  while (std::getline(in, line)) {
    // id parent major:minor root mount-point options [optional fields...] - type source super-options
    std::istringstream fields(line);
    std::string id, parent, device, root, mountPoint, options, field;
    if (!(fields >> id >> parent >> device >> root >> mountPoint >> options)) continue;
    // The number of optional fields varies, down to none, so this reads up to the lone "-"; a line
    // without one runs out here and is skipped below.
    while (fields >> field && field != "-") {
    }
    MountEntry entry;
    if (!(fields >> entry.fileSystemType >> entry.source)) continue;
    entry.mountPoint = unescape(mountPoint);
    entry.fileSystemType = unescape(entry.fileSystemType);
    entry.source = unescape(entry.source);
    entries.push_back(std::move(entry));
  }
  return entries;
}

bool isMountPoint(const std::filesystem::path& mountPoint) {
  for (const MountEntry& entry : readMountTable())
    if (entry.mountPoint == mountPoint) return true;
  return false;
}

}  // namespace TestSupport
