#include "Model/MediaSummary.h"

#include <cmath>
#include <cstdio>

#include "Model/ByteCountText.h"
#include "Model/ModelTexts.h"
#include "StorrowCore/Enumerations.h"

namespace Quillmere {
namespace {

std::string head(const PreviewFile& file) { return file.category + " · " + byteCountText(file.size); }

}  // namespace

bool readsAsMediaAsset(const PreviewFile& file) {
  using StorrowCore::MediaCategory;
  auto category = StorrowCore::mediaCategoryFromRaw(file.category);
  return category == MediaCategory::video || category == MediaCategory::proxy || category == MediaCategory::audio;
}

std::string mediaSummary(const PreviewFile& file, const MediaFacts& facts) {
  std::string text = head(file);
  char piece[160];
  if (facts.durationSeconds && std::isfinite(*facts.durationSeconds)) {
    std::snprintf(piece, sizeof piece, " · %.1f %s", *facts.durationSeconds, ModelTexts::seconds);
    text += piece;
  }
  if (facts.firstVideoTrack) {
    std::snprintf(piece, sizeof piece, " · %.0f × %.0f · %.2f fps", std::fabs(facts.firstVideoTrack->width),
                  std::fabs(facts.firstVideoTrack->height), facts.firstVideoTrack->frameRate);
    text += piece;
  }
  return text;
}

std::string imageSummary(const PreviewFile& file, const ImageFacts& facts) {
  std::string text = head(file);
  if (facts.pixelWidth && facts.pixelHeight)
    text += " · " + std::to_string(*facts.pixelWidth) + " × " + std::to_string(*facts.pixelHeight);
  if (facts.cameraModel) text += " · " + *facts.cameraModel;
  return text;
}

}  // namespace Quillmere
