/*
 * Turns a preview row and the facts read from its file into one line of text. Both summaries start
 * with the same head and append only the parts that are present, so default-constructed facts
 * still give category and size. The caller uses readsAsMediaAsset to pick the reader and the
 * matching summary.
 */
#include "Model/MediaSummary.h"

#include <cmath>

#include "Model/ByteCountText.h"
#include "Model/ModelTexts.h"
#include "StorrowCore/DecimalText.h"
#include "StorrowCore/Enumerations.h"

namespace Quillmere {
namespace {

std::string head(const PreviewFile& file) { return file.category + " · " + byteCountText(file.size); }

}  // namespace

bool readsAsMediaAsset(const PreviewFile& file) {
  using StorrowCore::MediaCategory;
  // Every category not named below, photos included, takes the image path.
  auto category = StorrowCore::mediaCategoryFromRaw(file.category);
  return category == MediaCategory::video || category == MediaCategory::proxy || category == MediaCategory::audio;
}

std::string mediaSummary(const PreviewFile& file, const MediaFacts& facts) {
  using StorrowCore::fixedDecimalText;
  std::string text = head(file);
  // An infinite or NaN duration is left out rather than printed.
  if (facts.durationSeconds && std::isfinite(*facts.durationSeconds))
    text += " · " + fixedDecimalText(*facts.durationSeconds, 1) + " " + ModelTexts::seconds;
  // The sign of a dimension is dropped, so a width of -1920 shows as 1920.
  if (const auto& track = facts.firstVideoTrack)
    text += " · " + fixedDecimalText(std::fabs(track->width), 0) + " × " +
            fixedDecimalText(std::fabs(track->height), 0) + " · " + fixedDecimalText(track->frameRate, 2) + " fps";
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
