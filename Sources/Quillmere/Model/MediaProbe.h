// The model's seam to media metadata: what a video or audio file's container says about its
// duration and first video track, and what a photo says about its pixel size and camera.
// Nothing is decoded. Called on the model's background threads, several at once.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace Quillmere {

struct MediaFacts {
  // The duration in seconds as the container states it (possibly infinite or not a number);
  // none when it cannot be read.
  std::optional<double> durationSeconds;
  struct VideoTrack {
    double width = 0;
    double height = 0;
    double frameRate = 0;  // nominal frames per second
    friend bool operator==(const VideoTrack&, const VideoTrack&) = default;
  };
  // The first video track, when it exists and both its size and its frame rate were read.
  std::optional<VideoTrack> firstVideoTrack;

  friend bool operator==(const MediaFacts&, const MediaFacts&) = default;
};

struct ImageFacts {
  std::optional<std::int64_t> pixelWidth;  // both present or both absent
  std::optional<std::int64_t> pixelHeight;
  std::optional<std::string> cameraModel;  // the camera's model text, when the file has one

  friend bool operator==(const ImageFacts&, const ImageFacts&) = default;
};

class MediaProbe {
 public:
  virtual ~MediaProbe() = default;

  // Both never throw; what cannot be read is simply absent.
  virtual MediaFacts readMedia(const std::filesystem::path& file) = 0;
  virtual ImageFacts readImage(const std::filesystem::path& file) = 0;
};

}  // namespace Quillmere
