// Tiny real media files made with libavformat's muxers for the media-information tests: a
// QuickTime clip of Motion-JPEG frames (no encoder needed: the packets are opaque bytes) and a
// PCM WAV file.
#pragma once

#include <filesystem>

namespace PlatformTesting {

// `frames` frames of width × height at framesPerSecond (numerator/denominator).
void writeMovClip(const std::filesystem::path& file, int width, int height, int rateNumerator, int rateDenominator,
                  int frames);
// Mono 16-bit PCM at 8 kHz lasting `seconds` (whole tenths).
void writeWav(const std::filesystem::path& file, double seconds);

}  // namespace PlatformTesting
