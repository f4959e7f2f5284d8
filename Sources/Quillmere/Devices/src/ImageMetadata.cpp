// One of the two files that see exiv2 (with EmbeddedPreview.cpp): its 0.27 headers predate C++20 (std::auto_ptr,
// throw() specifications), so they and our uses of their auto_ptr types compile without those warnings.
#include "QuillmereDevices/ImageMetadata.h"

#include <mutex>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#pragma GCC diagnostic ignored "-Wdeprecated"
#include <exiv2/exiv2.hpp>

namespace Quillmere {
namespace {

// The XMP toolkit registers namespaces it meets while parsing; with a lock function that is
// safe from several threads (the model's media summary and a background recognition).
std::recursive_mutex xmpToolkitMutex;

void lockXmpToolkit(void* data, bool lock) {
  auto* mutex = static_cast<std::recursive_mutex*>(data);
  if (lock) {
    mutex->lock();
  } else {
    mutex->unlock();
  }
}

std::string textOf(const Exiv2::ExifData& exif, const char* key) {
  const auto item = exif.findKey(Exiv2::ExifKey(key));
  if (item == exif.end() || item->typeId() != Exiv2::asciiString) return {};
  return item->toString();
}

std::optional<std::int64_t> dimensionOf(const Exiv2::ExifData& exif, const char* key) {
  const auto item = exif.findKey(Exiv2::ExifKey(key));
  if (item == exif.end() || item->count() == 0) return std::nullopt;
  const long value = item->toLong();
  if (value <= 0) return std::nullopt;
  return value;
}

}  // namespace

void initializeImageMetadataReading() noexcept {
  try {
    Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
    // Debian builds the ISO media reader in but leaves it off; HEIC and CR3 need it.
    Exiv2::enableBMFF(true);
    Exiv2::XmpParser::initialize(&lockXmpToolkit, &xmpToolkitMutex);
  } catch (...) {
    // A reader without XMP still reads Exif; every read catches what it throws.
  }
}

std::optional<ImageMetadata> readImageMetadata(const std::filesystem::path& file) noexcept {
  try {
    // A FileIo of our own: exiv2's path-based open would take "http://..." or "data:..."
    // texts for remote or inline sources.
    Exiv2::BasicIo::AutoPtr io(new Exiv2::FileIo(file.string()));
    Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(io);
    if (image.get() == nullptr) return std::nullopt;
    image->readMetadata();
    const Exiv2::ExifData& exif = image->exifData();

    ImageMetadata metadata;
    metadata.make = textOf(exif, "Exif.Image.Make");
    metadata.model = textOf(exif, "Exif.Image.Model");
    metadata.pixelWidth = dimensionOf(exif, "Exif.Photo.PixelXDimension");
    metadata.pixelHeight = dimensionOf(exif, "Exif.Photo.PixelYDimension");
    if (!metadata.pixelWidth || !metadata.pixelHeight) {
      metadata.pixelWidth.reset();
      metadata.pixelHeight.reset();
      // The size the container states (a JPEG's frame header, a TIFF's IFD0, a HEIC's extents).
      if (image->pixelWidth() > 0 && image->pixelHeight() > 0) {
        metadata.pixelWidth = image->pixelWidth();
        metadata.pixelHeight = image->pixelHeight();
      }
    }
    return metadata;
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace Quillmere

#pragma GCC diagnostic pop
