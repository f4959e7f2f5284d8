// Sees exiv2, like ImageMetadata.cpp, with the same allowances for its pre-C++20 headers.
#include "QuillmereDevices/EmbeddedPreview.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#pragma GCC diagnostic ignored "-Wdeprecated"
#include <exiv2/exiv2.hpp>

namespace Quillmere {

std::optional<EmbeddedPreview> readEmbeddedPreview(const std::filesystem::path& file) noexcept {
  try {
    // Our own FileIo, as for the metadata: no remote or inline sources from a path text.
    Exiv2::BasicIo::AutoPtr io(new Exiv2::FileIo(file.string()));
    Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(io);
    if (image.get() == nullptr) return std::nullopt;
    image->readMetadata();
    Exiv2::PreviewManager previews(*image);
    const Exiv2::PreviewPropertiesList list = previews.getPreviewProperties();
    if (list.empty()) return std::nullopt;
    // Sorted by size, smallest first.
    const Exiv2::PreviewImage picture = previews.getPreviewImage(list.back());
    EmbeddedPreview preview;
    preview.data.assign(picture.pData(), picture.pData() + picture.size());
    preview.extension = picture.extension();
    const Exiv2::ExifData& exif = image->exifData();
    const auto orientation = exif.findKey(Exiv2::ExifKey("Exif.Image.Orientation"));
    if (orientation != exif.end() && orientation->count() > 0) {
      const long value = orientation->toLong();
      if (value >= 1 && value <= 8) preview.orientation = static_cast<int>(value);
    }
    if (preview.data.empty()) return std::nullopt;
    return preview;
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace Quillmere

#pragma GCC diagnostic pop
