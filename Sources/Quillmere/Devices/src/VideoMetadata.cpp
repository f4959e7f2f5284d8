#include "QuillmereDevices/VideoMetadata.h"

#include <memory>
#include <string_view>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/log.h>
}

#include "UnicodeText.h"

namespace Quillmere {
namespace {

constexpr std::size_t valueCharacterLimit = 150;

// A card file may be anything under a video name: a playlist or concat script would make a
// probing reader open further files or URLs. Only the file itself, and only the QuickTime/MP4
// reader, may run.
constexpr const char* allowedProtocols = "file";
constexpr const char* allowedFormats = "mov,mp4,m4a,3gp,3g2,mj2";

int stopRequested(void* opaque) {
  return static_cast<const std::stop_token*>(opaque)->stop_requested() ? 1 : 0;
}

struct InputCloser {
  void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};

struct DictionaryFreer {
  void operator()(AVDictionary* dictionary) const { av_dict_free(&dictionary); }
};

// The container reader names QuickTime user data "make" / "model" (with a "-eng" style
// language suffix as well) and metadata-key items by their reverse-DNS key
// ("com.apple.quicktime.make"). A lens is not the camera: its items are left out.
void takeMakeAndModel(const AVDictionary* items, VideoMetadata& metadata) {
  const AVDictionaryEntry* item = nullptr;
  while ((item = av_dict_get(items, "", item, AV_DICT_IGNORE_SUFFIX)) != nullptr) {
    const std::string key = devices::lowerCased(item->key != nullptr ? item->key : "");
    if (key.find("lens") != std::string::npos) continue;
    const bool namesModel = key.find("model") != std::string::npos;
    if (!namesModel && key.find("make") == std::string::npos) continue;
    std::string value =
        devices::firstCharacters(item->value != nullptr ? item->value : "", valueCharacterLimit);
    (namesModel ? metadata.model : metadata.make) = std::move(value);
  }
}

}  // namespace

void initializeVideoMetadataReading() noexcept { av_log_set_level(AV_LOG_QUIET); }

std::optional<VideoMetadata> readVideoMetadata(const std::filesystem::path& file,
                                               std::stop_token stop) noexcept {
  try {
    if (stop.stop_requested()) return std::nullopt;
    // The "file:" prefix keeps a name with a colon from reading as another protocol.
    const std::string url = "file:" + file.string();
    AVFormatContext* context = avformat_alloc_context();
    if (context == nullptr) return std::nullopt;
    // Checked before every read of the container, so a stop lands inside a slow card read.
    context->interrupt_callback.callback = &stopRequested;
    context->interrupt_callback.opaque = &stop;
    AVDictionary* rawOptions = nullptr;
    av_dict_set(&rawOptions, "protocol_whitelist", allowedProtocols, 0);
    av_dict_set(&rawOptions, "format_whitelist", allowedFormats, 0);

    // Opening reads the header (and its metadata) only; nothing is decoded.
    const int opened = avformat_open_input(&context, url.c_str(), nullptr, &rawOptions);
    std::unique_ptr<AVDictionary, DictionaryFreer> unusedOptions(rawOptions);
    if (opened < 0) return std::nullopt;  // the context is freed by the failed open
    std::unique_ptr<AVFormatContext, InputCloser> input(context);

    VideoMetadata metadata;
    takeMakeAndModel(input->metadata, metadata);
    for (unsigned i = 0; i < input->nb_streams; ++i) {
      takeMakeAndModel(input->streams[i]->metadata, metadata);
    }
    return metadata;
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace Quillmere
