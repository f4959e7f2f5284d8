/*
 * Turns a row's stored category text into one of five icon names, going through the engine's
 * enumeration.
 */
#include "Model/PreviewFile.h"

#include "StorrowCore/Enumerations.h"

namespace Quillmere {

std::string PreviewFile::symbol() const {
  using StorrowCore::MediaCategory;
  auto parsed = StorrowCore::mediaCategoryFromRaw(category);
  // Text that parses to no category still gets an icon, the one shared by sidecar and other.
  if (!parsed) return "doc";
  switch (*parsed) {
    case MediaCategory::timelapse: return "timelapse";
    case MediaCategory::panorama:
    case MediaCategory::raw:
    case MediaCategory::jpg:
    case MediaCategory::image: return "photo";
    case MediaCategory::video:
    case MediaCategory::proxy: return "film";
    case MediaCategory::audio: return "waveform";
    case MediaCategory::sidecar:
    case MediaCategory::other: return "doc";
  }
  return "doc";
}

}  // namespace Quillmere
