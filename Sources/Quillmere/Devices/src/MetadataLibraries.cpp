/*
 * Sets up both metadata readers in one call, the image reader before the video reader.
 */
#include "QuillmereDevices/MetadataLibraries.h"

#include "QuillmereDevices/ImageMetadata.h"
#include "QuillmereDevices/VideoMetadata.h"

namespace Quillmere {

void initializeMetadataLibraries() noexcept {
  initializeImageMetadataReading();
  initializeVideoMetadataReading();
}

}  // namespace Quillmere
