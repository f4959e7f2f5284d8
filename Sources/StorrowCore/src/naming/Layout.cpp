/*
 * Builds the "/"-separated path a file gets below the job folder. companionFormats runs first over
 * the planned files and records the format of each still under its companionKey;
 * storrowRelativePath then takes that map, so a sidecar can be placed with its still. It settles
 * panoramas first, then chooses by category between timelapseLayout, a flat proxy folder and
 * generalLayout. The helpers return an empty text for a level that does not apply, and joined
 * drops it.
 */
#include "naming/Layout.h"

#include <vector>

#include "StorrowCore/FileUrl.h"
#include "naming/CaseMapping.h"
#include "naming/PathExtension.h"
#include "naming/SourcePath.h"
#include "scan/Classification.h"

namespace StorrowCore::engine {
namespace {

// Empty parts are skipped before the "/" is added, so {"a", "", "b"} gives "a/b", with no empty
// component.
std::string joined(std::initializer_list<std::string_view> parts) {
  std::string path;
  for (std::string_view part : parts) {
    if (part.empty()) continue;
    if (!path.empty()) path += '/';
    path += part;
  }
  return path;
}

std::string_view parentOf(std::string_view relativePath) {
  std::size_t slash = relativePath.rfind('/');
  return slash == std::string_view::npos ? std::string_view() : relativePath.substr(0, slash);
}

// The views point into `path`, which must outlive them. Empty components vanish: "a//b/" gives "a"
// and "b", and an empty path gives none.
std::vector<std::string_view> pieces(std::string_view path) {
  std::vector<std::string_view> result;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) slash = path.size();
    if (slash > start) result.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  return result;
}

// Only the three still formats name a folder. No format, or another category, gives an empty text,
// and the frame then lies directly in its sequence folder.
std::string_view formatFolder(std::optional<MediaCategory> format) {
  if (!format) return {};
  switch (*format) {
    case MediaCategory::raw:
    case MediaCategory::jpg:
    case MediaCategory::image: return rawValue(*format);
    default: return {};
  }
}

// The frames of one sequence stay together in one folder, split by format.
std::string timelapseLayout(const MediaFile& file, const std::filesystem::path& source, bool compactTimelapse,
                            std::optional<MediaCategory> format) {
  const std::string_view parent = parentOf(file.relativePath);
  std::string sequence;
  if (compactTimelapse) {
    // Cameras put the frames of one sequence in RAW or JPG sub-folders; the sequence is named
    // by the folder above them.
    std::vector<std::string_view> folders = pieces(parent);
    // With "DAY1/raw/IMG.CR3" the folders are DAY1 and raw; raw matches once upper-cased and is
    // dropped, leaving DAY1 as the sequence. Only one such level is removed.
    if (!folders.empty()) {
      std::string last = uppercased(folders.back());
      if (last == "RAW" || last == "JPG" || last == "JPEG") folders.pop_back();
    }
    // Frames at the top of the source, or directly in its RAW or JPG folder, have no folder left
    // to name them, so the source's own name is used. lastComponent gives a view into a temporary
    // string, hence the copy within the same expression.
    sequence = folders.empty() ? std::string(lastComponent(withoutTrailingSlash(source).string()))
                               : std::string(folders.back());
  } else {
    sequence = parent;
  }
  return joined({rawValue(MediaCategory::timelapse), sequence, formatFolder(format), lastComponent(file.relativePath)});
}

std::string generalLayout(const MediaFile& file, const std::string& url, bool keepParents, bool categorize,
                          std::optional<MediaCategory> format) {
  // A RED clip is a folder of pieces that only work together: never flattened.
  if (isInRedClipFolder(url))
    return categorize ? joined({rawValue(MediaCategory::video), file.relativePath}) : file.relativePath;
  const std::string_view target = keepParents ? std::string_view(file.relativePath) : lastComponent(url);
  // A raw or jpg format decides the folder even when categorize is off, and a sidecar that took
  // over its still's format lands there too. MediaCategory::image gets no format folder here,
  // unlike in timelapseLayout; it falls through to the category.
  if (format == MediaCategory::raw || format == MediaCategory::jpg) return joined({rawValue(*format), target});
  if (categorize) return joined({rawValue(file.category), target});
  return std::string(target);
}

}  // namespace

std::string companionKey(std::string_view absolutePath) {
  std::string_view extension = pathExtension(absolutePath);
  std::string_view withoutExtension = absolutePath;
  // The extra one is the "." itself: "/S/A001.CR3" becomes "/s/a001". A name such as "name." has
  // no extension and keeps its dot.
  if (!extension.empty()) withoutExtension.remove_suffix(extension.size() + 1);
  return lowercased(withoutExtension);
}

CompanionFormats companionFormats(const std::vector<MediaFile>& files, const std::filesystem::path& sourceRoot) {
  CompanionFormats formats;
  for (const MediaFile& file : files) {
    const std::string url = sourceFilePath(sourceRoot, file.relativePath);
    auto format = stillFormat(url);
    if (!format) continue;
    // Assignment replaces an earlier entry while emplace leaves one alone, so A001.JPG and
    // A001.CR3 end as raw in either order.
    if (*format == MediaCategory::raw)
      formats[companionKey(url)] = MediaCategory::raw;
    else
      formats.emplace(companionKey(url), *format);
  }
  return formats;
}

std::string storrowRelativePath(const MediaFile& file, const std::filesystem::path& source, bool keepParents,
                                bool categorize, bool compactTimelapse, const CompanionFormats& companionFormats) {
  const std::string url = sourceFilePath(source, file.relativePath);
  // Comes before the category switch, so keepParents, categorize and compactTimelapse have no
  // effect on a panorama's path.
  if (auto panorama = panoramaRelativePath(url)) return *panorama;

  std::optional<MediaCategory> format = stillFormat(url);
  if (!format && file.category == MediaCategory::sidecar) {
    // A sidecar follows the still it describes (A001.XMP beside A001.CR3 goes with the RAW).
    if (auto companion = companionFormats.find(companionKey(url)); companion != companionFormats.end())
      format = companion->second;
  }

  switch (file.category) {
    case MediaCategory::timelapse: return timelapseLayout(file, source, compactTimelapse, format);
    case MediaCategory::proxy: return joined({rawValue(MediaCategory::proxy), lastComponent(url)});
    case MediaCategory::sidecar:
      // The proxy marker is tested before the timelapse marker, so a sidecar with both goes to the
      // proxy folder.
      if (hasProxyMarker(url)) return joined({rawValue(MediaCategory::proxy), lastComponent(url)});
      if (hasTimelapseMarker(url)) return timelapseLayout(file, source, compactTimelapse, format);
      return generalLayout(file, url, keepParents, categorize, format);
    default: return generalLayout(file, url, keepParents, categorize, format);
  }
}

}  // namespace StorrowCore::engine
