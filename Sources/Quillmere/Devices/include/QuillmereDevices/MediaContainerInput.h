// Opening a media file's container header with libavformat, the one way the application does
// it (the clip metadata here, the media information of the platform layer). Card files are
// untrusted: only the local file itself is opened (the "file" protocol, a "file:" prefix so a
// name with a colon never reads as another protocol) and only the container readers named by
// the caller run on it. Opening reads the header only; nothing is decoded. Any thread.
#pragma once

#include <filesystem>
#include <memory>
#include <stop_token>

struct AVFormatContext;

namespace Quillmere {

struct MediaContainerCloser {
  void operator()(AVFormatContext* context) const noexcept;
};
using MediaContainerInput = std::unique_ptr<AVFormatContext, MediaContainerCloser>;

// The opened container, or none when `file` cannot be opened as one of `allowedFormats`
// (libavformat's comma-separated reader names, e.g. "mov,mp4"), or when `stop` is requested
// before or during the read: it is checked before every read of the container, so a stop
// lands inside a slow card read. `stop`, when given, must outlive the returned input.
// Throws nothing.
MediaContainerInput openMediaContainer(const std::filesystem::path& file, const char* allowedFormats,
                                       const std::stop_token* stop = nullptr) noexcept;

}  // namespace Quillmere
