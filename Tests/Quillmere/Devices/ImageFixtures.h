// Real photos for the metadata tests, made on the spot: a minimal baseline JPEG and an
// uncompressed TIFF (1 × 1 grey) with Exif maker and model written by exiv2, and a HEIC whose
// Exif item is built box by box. Call from the test thread after the metadata libraries are set up.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace DeviceFixtures {

struct ExifFields {
  std::string make;
  std::string model;
  // Exif.Photo.PixelXDimension / PixelYDimension, written only when set.
  std::optional<std::uint32_t> pixelXDimension;
  std::optional<std::uint32_t> pixelYDimension;
};

// A 1 × 1 grey baseline JPEG without any metadata segment.
std::string minimalJpeg();
// A 1 × 1 grey, uncompressed, little-endian TIFF.
std::string minimalTiff();

// Writes the minimal JPEG or TIFF to `file`, then `fields` into its IFD0 / Exif IFD with exiv2.
void writeJpeg(const std::filesystem::path& file, const ExifFields& fields);
void writeTiff(const std::filesystem::path& file, const ExifFields& fields);
// A HEIC (ftyp heic, meta with an Exif item, mdat holding the item's TIFF data); no picture.
void writeHeic(const std::filesystem::path& file, const ExifFields& fields);

}  // namespace DeviceFixtures
