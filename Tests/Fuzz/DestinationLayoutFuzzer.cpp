// File and folder names on a card are whatever the camera, or someone with a computer, wrote.
// Whatever they are, classification must not fail and the destination layout must give a
// path inside the job folder that ends in the file's own name, for every combination of the
// layout flags.
//
// Input: lines separated by "\n": the source folder (absolute), then the relative paths of the
// files of one plan. Paths are split at "/"; empty, "." and ".." components are dropped, as a
// scan never lists them. Inputs holding NUL are skipped: no file name can hold one.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "StorrowCore/StorrowEngine.h"
#include "naming/Layout.h"
#include "naming/SourcePath.h"

using namespace StorrowCore;

namespace {

constexpr std::size_t kMaxFiles = 64;

std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> out;
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = text.find(separator, start);
    if (end == std::string_view::npos) end = text.size();
    out.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

bool isPlainComponent(std::string_view component) {
  return !component.empty() && component != "." && component != "..";
}

// A source the guards would let through: absolute, without "." or ".." components.
bool isAcceptableSource(std::string_view source) {
  if (source.empty() || source.front() != '/') return false;
  for (std::string_view component : split(source, '/')) {
    if (component == "." || component == "..") return false;
  }
  return true;
}

std::string relativePath(std::string_view line) {
  std::string path;
  for (std::string_view component : split(line, '/')) {
    if (!isPlainComponent(component)) continue;
    if (!path.empty()) path += '/';
    path += component;
  }
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (text.find('\0') != std::string_view::npos) return 0;
  const std::vector<std::string_view> lines = split(text, '\n');
  if (lines.size() < 2 || !isAcceptableSource(lines[0])) return 0;
  const std::filesystem::path source{std::string(lines[0])};

  std::vector<MediaFile> files;
  for (std::size_t i = 1; i < lines.size() && files.size() < kMaxFiles; ++i) {
    std::string path = relativePath(lines[i]);
    if (path.empty()) continue;
    const MediaCategory category = StorrowEngine::category(engine::sourceFilePath(source, path));
    files.push_back(MediaFile{std::move(path), 0, category});
  }
  const engine::CompanionFormats companions = engine::companionFormats(files, source);

  for (const MediaFile& file : files) {
    const std::string_view name = engine::lastComponent(file.relativePath);
    for (int flags = 0; flags < 8; ++flags) {
      const std::string laidOut =
          engine::storrowRelativePath(file, source, (flags & 1) != 0, (flags & 2) != 0, (flags & 4) != 0, companions);
      fuzz::require(fuzz::isRelativePathInside(laidOut), "a laid-out path stays inside the job folder", laidOut);
      fuzz::require(engine::lastComponent(laidOut) == name, "a laid-out path ends in the file's own name", laidOut);
    }
  }
  return 0;
}
