// Recognises the devices that wrote a source from its file and folder names and from the maker
// and model texts of a few sampled photos and videos. classify() is pure and runs on any
// thread; detect() reads files and belongs on a background thread, never the main thread.
#pragma once

#include <filesystem>
#include <stop_token>
#include <string>
#include <vector>

#include "QuillmereDevices/DeviceRecognition.h"

namespace Quillmere {

struct DeviceDetector {
  DeviceDetector() = delete;

  // One sample read from one file, as the file states it (untrimmed; either may be empty).
  struct Metadata {
    std::string make;
    std::string model;
    friend bool operator==(const Metadata&, const Metadata&) = default;
  };

  // `paths`: every file of the source relative to it, "/"-separated, unfiltered, in scan order;
  // `metadata`: the samples in reading order. Reads nothing from disk. Throws only
  // std::bad_alloc.
  static DeviceRecognition classify(const std::vector<std::string>& paths, const std::vector<Metadata>& metadata);

  // Samples at most 6 photos of each sampled extension and 6 videos of `source` (a folder,
  // volume or single file) and classifies `paths` with what it read. A stop request ends the
  // sampling at the next file (or inside a video's container read) and returns the
  // classification of what was read so far. Unreadable files are missing data, never errors;
  // throws only std::bad_alloc. Needs initializeMetadataLibraries() first.
  static DeviceRecognition detect(const std::filesystem::path& source, const std::vector<std::string>& paths,
                                  std::stop_token stop);
};

}  // namespace Quillmere
