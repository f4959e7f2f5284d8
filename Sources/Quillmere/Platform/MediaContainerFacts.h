// What a video or audio container's header says about its duration and first video track,
// read with libavformat without decoding. Card files are untrusted: only the local file is
// opened and only the demuxers of the formats the media summary reads may run (QuickTime/MP4,
// WAV, AIFF, CAF, MP3, AAC). Any thread, several at once, once the metadata libraries are set up.
#pragma once

#include <filesystem>

#include "Model/MediaProbe.h"

namespace Quillmere {

// Empty facts when the file cannot be opened as one of those formats. Throws nothing.
MediaFacts readMediaContainerFacts(const std::filesystem::path& file) noexcept;

}  // namespace Quillmere
