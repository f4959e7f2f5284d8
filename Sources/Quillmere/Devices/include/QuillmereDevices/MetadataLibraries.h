// The one start-up call of the metadata readers: the application calls it once on its main
// thread before any background work can read media metadata (and tests call it in main()).
#pragma once

namespace Quillmere {

// Sets up the image and video metadata readers (ImageMetadata.h, VideoMetadata.h). Calling it
// again changes nothing. Throws nothing.
void initializeMetadataLibraries() noexcept;

}  // namespace Quillmere
