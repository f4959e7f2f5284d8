/*
 * Answers for video and audio with readMediaContainerFacts and for photos by copying fields out of
 * readImageMetadata's result. A photo without readable metadata gives default ImageFacts.
 */
#include "Platform/MetadataMediaInspector.h"

#include "Platform/MediaContainerFacts.h"
#include "QuillmereDevices/ImageMetadata.h"

namespace Quillmere {

MediaFacts MetadataMediaInspector::readMedia(const std::filesystem::path& file) { return readMediaContainerFacts(file); }

ImageFacts MetadataMediaInspector::readImage(const std::filesystem::path& file) {
  auto metadata = readImageMetadata(file);
  if (!metadata) return {};
  ImageFacts facts;
  facts.pixelWidth = metadata->pixelWidth;
  facts.pixelHeight = metadata->pixelHeight;
  // An empty model is not copied, so cameraModel keeps its default.
  if (!metadata->model.empty()) facts.cameraModel = metadata->model;
  return facts;
}

}  // namespace Quillmere
