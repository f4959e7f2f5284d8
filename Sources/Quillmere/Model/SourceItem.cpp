/*
 * Derives the display texts of a source from its path, its flags and the file system.
 */
#include "Model/SourceItem.h"

#include "Model/ByteCountText.h"
#include "Model/ModelTexts.h"

namespace Quillmere {

std::string SourceItem::name() const {
  auto name = url.filename().string();
  // A path ending in a slash has no last component, so "/" is shown whole.
  return name.empty() ? url.string() : name;
}

std::string SourceItem::subtitle() const {
  std::error_code ec;
  auto status = std::filesystem::status(url, ec);
  // Tested before the flags, so a regular file is never labelled as a volume.
  if (!ec && std::filesystem::is_regular_file(status)) return ModelTexts::subtitleSingleFile;
  if (isCard) return ModelTexts::subtitleCard + byteCountText(capacity);
  if (removable) return ModelTexts::subtitleExternal + byteCountText(capacity);
  return ModelTexts::subtitleFolder;
}

}  // namespace Quillmere
