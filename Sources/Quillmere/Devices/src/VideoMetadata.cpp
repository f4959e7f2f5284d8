#include "QuillmereDevices/VideoMetadata.h"

#include <string_view>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/log.h>
}

#include "QuillmereDevices/MediaContainerInput.h"
#include "UnicodeText.h"

namespace Quillmere {
namespace {

constexpr std::size_t valueCharacterLimit = 150;

// Only the QuickTime/MP4 reader may run on a card file.
constexpr const char* allowedFormats = "mov,mp4,m4a,3gp,3g2,mj2";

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
    std::string value = devices::firstCharacters(item->value != nullptr ? item->value : "", valueCharacterLimit);
    (namesModel ? metadata.model : metadata.make) = std::move(value);
  }
}

}  // namespace

void initializeVideoMetadataReading() noexcept { av_log_set_level(AV_LOG_QUIET); }

std::optional<VideoMetadata> readVideoMetadata(const std::filesystem::path& file,
                                               const std::stop_token& stop) noexcept {
  try {
    MediaContainerInput input = openMediaContainer(file, allowedFormats, &stop);
    if (!input) return std::nullopt;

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
