// Media classification by file and folder names: the rules behind StorrowEngine::category and
// the destination layout. Pure functions of the path text; they read nothing from disk and may
// run on any thread. "Folders of a file" are the components of its absolute path without the
// last one, from the root down, including those above the scanned source.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "StorrowCore/Enumerations.h"

namespace StorrowCore::engine {

// The lower-cased text after the last "." of the last component; empty when there is none.
std::string lowercasedExtension(const std::filesystem::path& file);
// raw, jpg or image for a still extension; none otherwise.
std::optional<MediaCategory> stillFormat(const std::filesystem::path& file);
bool hasProxyMarker(const std::filesystem::path& file);
bool hasTimelapseMarker(const std::filesystem::path& file);
// One folder or stem name carries a time-lapse marker.
bool marked(const std::string& name);
bool isSonyVideoThumbnail(const std::filesystem::path& file);
// "全景序列/" + everything below the nearest PANORAMA folder; none when there is none.
std::optional<std::string> panoramaRelativePath(const std::filesystem::path& file);
// The video table only: "lrv" and "lrf" are always proxies and not listed here.
bool isVideoExtension(const std::string& lowercasedExtension);
// A folder of the file, lower-cased, ends with ".rdc" (the file belongs to a RED clip).
bool isInRedClipFolder(const std::filesystem::path& file);

// What the folders of a file say about it, settled once for all the files of one folder: a
// walk asks folderMarks(folder + "/") once and then classifies each name in it by itself.
struct FolderMarks {
  bool panorama = false;        // a PANORAMA folder among them
  bool proxy = false;           // a proxy folder among them
  bool timelapse = false;       // a time-lapse marker on one of them
  bool sonyThumbnails = false;  // PRIVATE/M4ROOT/THMBNL in a row among them
};
// The marks of the folders of `path` (its components without the last).
FolderMarks folderMarks(std::string_view path);
// StorrowEngine::category of the file `name` in folders with these marks.
MediaCategory categoryIn(const FolderMarks& marks, std::string_view name);
bool hasProxyMarkerIn(const FolderMarks& marks, std::string_view name);
bool isSonyVideoThumbnailIn(const FolderMarks& marks, std::string_view name);

}  // namespace StorrowCore::engine
