// Media information on Linux: photos through the shared image metadata reader (exiv2), video
// and audio containers through libavformat. Any thread, several at once, once the metadata
// libraries are set up (the model does that when it starts).
#pragma once

#include "Model/MediaProbe.h"

namespace Quillmere {

class MetadataMediaProbe : public MediaProbe {
 public:
  MediaFacts readMedia(const std::filesystem::path& file) override;
  ImageFacts readImage(const std::filesystem::path& file) override;
};

}  // namespace Quillmere
