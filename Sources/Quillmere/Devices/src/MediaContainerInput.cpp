#include "QuillmereDevices/MediaContainerInput.h"

#include <string>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
}

namespace Quillmere {
namespace {

// A card file may be anything under a media name: a playlist or concat script would make a
// probing reader open further files or URLs.
constexpr const char* allowedProtocols = "file";

int stopRequested(void* opaque) { return static_cast<const std::stop_token*>(opaque)->stop_requested() ? 1 : 0; }

struct DictionaryFreer {
  void operator()(AVDictionary* dictionary) const { av_dict_free(&dictionary); }
};

}  // namespace

void MediaContainerCloser::operator()(AVFormatContext* context) const noexcept { avformat_close_input(&context); }

MediaContainerInput openMediaContainer(const std::filesystem::path& file, const char* allowedFormats,
                                       const std::stop_token* stop) noexcept {
  try {
    if (stop != nullptr && stop->stop_requested()) return nullptr;
    const std::string url = "file:" + file.string();
    AVFormatContext* context = avformat_alloc_context();
    if (context == nullptr) return nullptr;
    if (stop != nullptr) {
      context->interrupt_callback.callback = &stopRequested;
      context->interrupt_callback.opaque = const_cast<std::stop_token*>(stop);
    }
    AVDictionary* rawOptions = nullptr;
    av_dict_set(&rawOptions, "protocol_whitelist", allowedProtocols, 0);
    av_dict_set(&rawOptions, "format_whitelist", allowedFormats, 0);
    const int opened = avformat_open_input(&context, url.c_str(), nullptr, &rawOptions);
    std::unique_ptr<AVDictionary, DictionaryFreer> unusedOptions(rawOptions);
    if (opened < 0) return nullptr;  // the failed open freed the context
    return MediaContainerInput(context);
  } catch (...) {
    return nullptr;
  }
}

}  // namespace Quillmere
