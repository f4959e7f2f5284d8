/*
 * Builds a new map from the fixed-text table on every call.
 */
#include "Views/Pages/PageTextMap.h"

#include "Views/Pages/PageTexts.h"

namespace Quillmere {

QVariantMap pageTextMap() {
  QVariantMap texts;
  insertKeyedTexts(texts, PageTexts::fixedTexts);
  return texts;
}

}  // namespace Quillmere
