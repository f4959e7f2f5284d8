// One row of the scan preview: a file the current settings would copy. Identified by the path
// of its url; equal when all five fields are. Plain value; any thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "StorrowCore/Date.h"

namespace Quillmere {

struct PreviewFile {
  // The source itself for a single-file source, else source / relative, as a text: a card lists
  // hundreds of thousands of rows, and a path keeps each of its components apart as well.
  std::string url;
  std::string relative;  // "/"-separated, relative to the source
  std::string category;  // the category's stored text, also the filter's display name
  std::int64_t size = 0;
  StorrowCore::Date modified;  // the distant past when it could not be read

  const std::string& id() const { return url; }
  // The icon symbol of the row's category: "timelapse", "photo", "film", "waveform" or "doc".
  std::string symbol() const;

  friend bool operator==(const PreviewFile&, const PreviewFile&) = default;
};

}  // namespace Quillmere
