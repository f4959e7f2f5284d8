// Reads what a QuickTime/MP4 clip states about itself from its container header, without
// decoding: for now the camera's maker and model. Card files are untrusted: only the local
// file is opened and only the QuickTime/MP4 family of container readers runs on it.
// Safe from any thread, several at once, once initializeVideoMetadataReading() has run.
#pragma once

#include <filesystem>
#include <optional>
#include <stop_token>
#include <string>

namespace Quillmere {

// Values are cut to their first 150 user-perceived characters and are not trimmed. Further
// header facts (duration, frame size, frame rate) belong here as the media summary needs them.
struct VideoMetadata {
  // The last container or track item whose name mentions "make" / "model" (items naming a
  // lens left out); empty when there is none or its value is empty.
  std::string make;
  std::string model;

  friend bool operator==(const VideoMetadata&, const VideoMetadata&) = default;
};

// Once, on the main thread, before the first read (from initializeMetadataLibraries()):
// silences the container library's log.
void initializeVideoMetadataReading() noexcept;

// None when the file cannot be opened as a QuickTime/MP4 container (an empty file, a playlist
// or any other format, whatever its name) or when `stop` is requested before or during the
// read. Throws nothing.
std::optional<VideoMetadata> readVideoMetadata(const std::filesystem::path& file,
                                               const std::stop_token& stop = {}) noexcept;

}  // namespace Quillmere
