/*
 * Passes containers on to readMediaContainerFacts and maps photo metadata to ImageFacts field by
 * field. When readImageMetadata returns nothing, the facts stay at their defaults.
 */
#include "Platform/MetadataMediaProbe.h"

#include "Platform/MediaContainerFacts.h"
#include "QuillmereDevices/ImageMetadata.h"

namespace Quillmere {

MediaFacts MetadataMediaProbe::readMedia(const std::filesystem::path& file) { return readMediaContainerFacts(file); }

ImageFacts MetadataMediaProbe::readImage(const std::filesystem::path& file) {
  auto metadata = readImageMetadata(file);
  if (!metadata) return {};
  ImageFacts facts;
  facts.pixelWidth = metadata->pixelWidth;
  facts.pixelHeight = metadata->pixelHeight;
  // Metadata can be present without a camera model; cameraModel is then left untouched.
  if (!metadata->model.empty()) facts.cameraModel = metadata->model;
  return facts;
}

}  // namespace Quillmere
