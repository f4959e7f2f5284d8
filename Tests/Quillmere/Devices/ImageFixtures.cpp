// exiv2 0.27's headers predate C++20 (std::auto_ptr, throw() specifications).
#include "ImageFixtures.h"

#include <stdexcept>

#include "MediaBoxes.h"
#include "TempDir.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#pragma GCC diagnostic ignored "-Wdeprecated"
#include <exiv2/exiv2.hpp>

namespace DeviceFixtures {
namespace {

std::string bytes(std::initializer_list<unsigned> values) {
  std::string result;
  for (const unsigned value : values) result.push_back(static_cast<char>(value));
  return result;
}

std::string le16(std::uint16_t value) { return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)}; }

std::string le32(std::uint32_t value) {
  return le16(static_cast<std::uint16_t>(value & 0xFFFF)) + le16(static_cast<std::uint16_t>(value >> 16));
}

// One IFD entry holding a single SHORT or LONG value.
std::string tiffEntry(std::uint16_t tag, std::uint16_t type, std::uint32_t value) {
  const std::string data = type == 3 ? le16(static_cast<std::uint16_t>(value)) + le16(0) : le32(value);
  return le16(tag) + le16(type) + le32(1) + data;
}

void fill(Exiv2::ExifData& exif, const ExifFields& fields) {
  exif["Exif.Image.Make"] = fields.make;
  exif["Exif.Image.Model"] = fields.model;
  if (fields.pixelXDimension) {
    exif["Exif.Photo.PixelXDimension"] = static_cast<std::uint32_t>(*fields.pixelXDimension);
  }
  if (fields.pixelYDimension) {
    exif["Exif.Photo.PixelYDimension"] = static_cast<std::uint32_t>(*fields.pixelYDimension);
  }
}

void writeExif(const std::filesystem::path& file, const std::string& picture, const ExifFields& fields) {
  TestSupport::writeFile(file, picture);
  Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(file.string());
  if (image.get() == nullptr) throw std::runtime_error("exiv2 cannot open " + file.string());
  image->readMetadata();
  fill(image->exifData(), fields);
  image->writeMetadata();
}

}  // namespace

std::string minimalJpeg() {
  std::string jpeg = bytes({0xFF, 0xD8});
  // Quantisation table 0, all ones.
  jpeg += bytes({0xFF, 0xDB, 0x00, 0x43, 0x00}) + std::string(64, '\x01');
  // Baseline frame: 8 bits, 1 × 1, one component (id 1, no subsampling, table 0).
  jpeg += bytes({0xFF, 0xC0, 0x00, 0x0B, 0x08, 0x00, 0x01, 0x00, 0x01, 0x01, 0x01, 0x11, 0x00});
  // DC and AC Huffman tables 0, each one code of length 1 for symbol 0 (DC category 0, EOB).
  for (const unsigned tableClass : {0x00u, 0x10u}) {
    jpeg += bytes({0xFF, 0xC4, 0x00, 0x14, tableClass, 0x01}) + std::string(15, '\0') + std::string(1, '\0');
  }
  // Scan of component 1 with tables 0/0, then one block: DC diff 0 ("0"), EOB ("0"), padded.
  jpeg += bytes({0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x3F, 0x00});
  jpeg += bytes({0x3F});
  jpeg += bytes({0xFF, 0xD9});
  return jpeg;
}

std::string minimalTiff() {
  constexpr std::uint16_t entryCount = 9;
  constexpr std::uint32_t pixelOffset = 8 + 2 + entryCount * 12 + 4;
  std::string tiff = "II" + le16(42) + le32(8) + le16(entryCount);
  tiff += tiffEntry(256, 3, 1);            // ImageWidth
  tiff += tiffEntry(257, 3, 1);            // ImageLength
  tiff += tiffEntry(258, 3, 8);            // BitsPerSample
  tiff += tiffEntry(259, 3, 1);            // Compression: none
  tiff += tiffEntry(262, 3, 1);            // PhotometricInterpretation: black is zero
  tiff += tiffEntry(273, 4, pixelOffset);  // StripOffsets
  tiff += tiffEntry(277, 3, 1);            // SamplesPerPixel
  tiff += tiffEntry(278, 3, 1);            // RowsPerStrip
  tiff += tiffEntry(279, 4, 1);            // StripByteCounts
  tiff += le32(0);                         // no next IFD
  tiff += bytes({0x80});
  return tiff;
}

void writeJpeg(const std::filesystem::path& file, const ExifFields& fields) { writeExif(file, minimalJpeg(), fields); }

void writeTiff(const std::filesystem::path& file, const ExifFields& fields) { writeExif(file, minimalTiff(), fields); }

void writeHeic(const std::filesystem::path& file, const ExifFields& fields) {
  Exiv2::ExifData exif;
  fill(exif, fields);
  Exiv2::Blob tiff;
  Exiv2::ExifParser::encode(tiff, Exiv2::littleEndian, exif);
  // An Exif item starts with the offset of its TIFF header (0: right after the offset).
  const std::string item = u32(0) + std::string(tiff.begin(), tiff.end());

  const std::string ftyp = box("ftyp", "heic" + u32(0) + "mif1" + "heic");
  const std::string hdlr = fullBox("hdlr", 0, 0, u32(0) + "pict" + std::string(12, '\0') + '\0');
  // Item 1, type "Exif", no name.
  const std::string infe = fullBox("infe", 2, 0, u16(1) + u16(0) + "Exif" + '\0');
  const std::string iinf = fullBox("iinf", 0, 0, u16(1) + infe);
  const auto meta = [&](std::uint32_t itemOffset) {
    // 4-byte offsets and lengths, no base offset; item 1 in one extent.
    const std::string iloc = fullBox("iloc", 0, 0,
                                     std::string{'\x44', '\x00'} + u16(1) + u16(1) + u16(0) + u16(1) + u32(itemOffset) +
                                         u32(static_cast<std::uint32_t>(item.size())));
    return fullBox("meta", 0, 0, hdlr + iinf + iloc);
  };
  // The item's offset depends on the meta box before it, whose size does not depend on it.
  const auto itemOffset = static_cast<std::uint32_t>(ftyp.size() + meta(0).size() + 8);
  TestSupport::writeFile(file, ftyp + meta(itemOffset) + box("mdat", item));
}

}  // namespace DeviceFixtures

#pragma GCC diagnostic pop
