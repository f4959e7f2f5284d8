// The largest preview picture a photo file carries inside it (the JPEG that RAW files embed,
// an Exif thumbnail), as exiv2 finds it, with the photo's Exif orientation. Safe from any
// thread, several at once, once initializeImageMetadataReading() has run on the main thread.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Quillmere {

struct EmbeddedPreview {
  std::vector<unsigned char> data;  // the picture file's bytes (usually JPEG)
  std::string extension;            // ".jpg", ".tif", ...
  int orientation = 1;              // Exif.Image.Orientation of the photo, 1 to 8 (1 when absent)
};

// None when the file cannot be opened, is no format the reader knows or carries no preview.
// Throws nothing.
std::optional<EmbeddedPreview> readEmbeddedPreview(const std::filesystem::path& file) noexcept;

}  // namespace Quillmere
