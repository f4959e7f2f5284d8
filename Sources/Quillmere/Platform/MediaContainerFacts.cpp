/*
 * Opens a container through openMediaContainer and fills MediaFacts from the stream data
 * libavformat holds for it. Duration and video track are found separately, so one can be missing
 * while the other is set. A file that does not open, or an exception on the way, gives default
 * MediaFacts.
 */
#include "Platform/MediaContainerFacts.h"

#include <cmath>

extern "C" {
#include <libavformat/avformat.h>
}

#include "QuillmereDevices/MediaContainerInput.h"

namespace Quillmere {
namespace {

// Demuxer names as libavformat spells them, separated by commas; the first six all belong to its
// one QuickTime/MP4 demuxer.
constexpr const char* allowedFormats = "mov,mp4,m4a,3gp,3g2,mj2,wav,aiff,caf,mp3,aac";

// Turns a count of base units into seconds: 90000 at 1/90000 gives 1.0.
double seconds(std::int64_t value, AVRational base) { return static_cast<double>(value) * av_q2d(base); }

// The container's duration, else the longest stream's, as the header states them.
std::optional<double> durationOf(const AVFormatContext& input) {
  // The container counts in microseconds, so 2500000 gives 2.5; an unset, zero or negative value
  // falls through to the streams.
  if (input.duration != AV_NOPTS_VALUE && input.duration > 0)
    return seconds(input.duration, AVRational{1, AV_TIME_BASE});
  std::optional<double> longest;
  for (unsigned i = 0; i < input.nb_streams; ++i) {
    const AVStream* stream = input.streams[i];
    if (stream->duration == AV_NOPTS_VALUE || stream->duration <= 0) continue;
    // Each stream has its own time base, so durations can be compared only after conversion to
    // seconds.
    double value = seconds(stream->duration, stream->time_base);
    if (!longest || value > *longest) longest = value;
  }
  return longest;
}

std::optional<MediaFacts::VideoTrack> firstVideoTrack(const AVFormatContext& input) {
  for (unsigned i = 0; i < input.nb_streams; ++i) {
    const AVStream* stream = input.streams[i];
    if (stream->codecpar->codec_type != AVMEDIA_TYPE_VIDEO) continue;
    if (stream->disposition & AV_DISPOSITION_ATTACHED_PIC) continue;  // cover art, not a track
    // The first video track decides: without its size or its rate neither is shown.
    if (stream->codecpar->width <= 0 || stream->codecpar->height <= 0) return std::nullopt;
    // The average rate is used when both its parts are positive, so 30000/1001 gives about 29.97.
    // Otherwise r_frame_rate is tried, and the check below keeps a zero denominator away from
    // av_q2d.
    AVRational rate = stream->avg_frame_rate.num > 0 && stream->avg_frame_rate.den > 0 ? stream->avg_frame_rate
                                                                                       : stream->r_frame_rate;
    if (rate.num <= 0 || rate.den <= 0) return std::nullopt;
    return MediaFacts::VideoTrack{static_cast<double>(stream->codecpar->width),
                                  static_cast<double>(stream->codecpar->height), av_q2d(rate)};
  }
  return std::nullopt;
}

}  // namespace

MediaFacts readMediaContainerFacts(const std::filesystem::path& file) noexcept {
  try {
    MediaContainerInput input = openMediaContainer(file, allowedFormats);
    if (!input) return {};
    MediaFacts facts;
    facts.durationSeconds = durationOf(*input);
    facts.firstVideoTrack = firstVideoTrack(*input);
    return facts;
  } catch (...) {
    return {};
  }
}

}  // namespace Quillmere
