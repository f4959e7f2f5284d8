// The one-line media summary of a preview row: category and size, then what the file told:
// duration, picture size and frame rate for video and audio, pixel size and camera model for
// the rest. Pure; any thread.
#pragma once

#include <optional>
#include <string>

#include "Model/MediaProbe.h"
#include "Model/PreviewFile.h"

namespace Quillmere {

// Whether the row's file is read as a media asset (video, video proxy, audio) or as an image.
bool readsAsMediaAsset(const PreviewFile& file);

std::string mediaSummary(const PreviewFile& file, const MediaFacts& facts);
std::string imageSummary(const PreviewFile& file, const ImageFacts& facts);

}  // namespace Quillmere
