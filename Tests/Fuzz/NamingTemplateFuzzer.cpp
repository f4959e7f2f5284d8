// Folder and file-name templates and their values come from the user and from stored
// settings; whatever they hold, a rendered folder must stay below the destination and a
// rendered name must stay one plain component, or the render must refuse with StorrowError.
//
// Input: lines separated by "\n": the folder template, the file-name template, the source
// folder, the original file's path, the sequence number, then "name=value" lines for the
// folder values. Missing lines are empty; NUL and every other byte may appear in any of them.
#include <charconv>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "StorrowCore/StorrowError.h"
#include "StorrowCore/StorrowTemplate.h"

using namespace StorrowCore;

namespace {

std::vector<std::string_view> lines(std::string_view text) {
  std::vector<std::string_view> out;
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    out.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

// A job date that is a different calendar day east and west of Greenwich.
const Date kJobDate = std::chrono::sys_days{std::chrono::year{2024} / 4 / 30} + std::chrono::hours{20};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string_view> fields = lines(std::string_view(reinterpret_cast<const char*>(data), size));
  auto field = [&](std::size_t i) { return i < fields.size() ? std::string(fields[i]) : std::string(); };

  const std::string folderTemplate = field(0);
  const std::string filenameTemplate = field(1);
  const std::string source = fields.size() > 2 && !fields[2].empty() ? field(2) : "/Volumes/CARD_A";
  const std::string original = field(3);
  std::int64_t sequence = 1;
  if (fields.size() > 4) std::from_chars(fields[4].data(), fields[4].data() + fields[4].size(), sequence);
  std::map<std::string, std::string> values;
  for (std::size_t i = 5; i < fields.size(); ++i) {
    const std::size_t equals = fields[i].find('=');
    if (equals == std::string_view::npos) continue;
    values[std::string(fields[i].substr(0, equals))] = std::string(fields[i].substr(equals + 1));
  }

  try {
    const std::string folder = StorrowTemplate::folder(folderTemplate, values, source, kJobDate);
    fuzz::require(fuzz::isRelativePathInside(folder) && folder.find('\\') == std::string::npos,
                  "a rendered folder stays below the destination", folder);
    fuzz::require(folder.find_first_of("{}") == std::string::npos, "no placeholder survives a folder render", folder);
  } catch (const StorrowError&) {
  }

  try {
    const std::string name = StorrowTemplate::filename(filenameTemplate, original, sequence);
    fuzz::require(fuzz::isRelativePathInside(name) && name.find_first_of("/\\") == std::string::npos,
                  "a rendered file name is one plain component", name);
  } catch (const StorrowError&) {
  }
  return 0;
}
