// Reads a photo's camera maker and model and its pixel size from its metadata (Exif of IFD0,
// JPEG/TIFF/RAW/HEIC/CR3) without decoding pixels. Safe from any thread, several at once, once
// initializeImageMetadataReading() has run on the main thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace Quillmere {

struct ImageMetadata {
  std::string make;   // Exif.Image.Make when it is text; empty otherwise
  std::string model;  // Exif.Image.Model when it is text; empty otherwise
  // Exif.Photo.PixelX/YDimension when both are set, else the size the container states;
  // absent (both) when neither is known.
  std::optional<std::int64_t> pixelWidth;
  std::optional<std::int64_t> pixelHeight;

  friend bool operator==(const ImageMetadata&, const ImageMetadata&) = default;
};

// Once, on the main thread, before the first read (from initializeMetadataLibraries()): mutes
// the metadata library's log, switches on its ISO media (HEIC, CR3) reader and sets up its XMP
// parser, which is not thread-safe to set up.
void initializeImageMetadataReading() noexcept;

// None when the file cannot be opened, is no image format the reader knows, or its metadata is
// unreadable (a truncated file, for example). Throws nothing.
std::optional<ImageMetadata> readImageMetadata(const std::filesystem::path& file) noexcept;

}  // namespace Quillmere
