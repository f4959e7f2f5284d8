#include "Views/Pages/PageTextMap.h"

#include "Views/Pages/PageTexts.h"

namespace Quillmere {

QVariantMap pageTextMap() {
  QVariantMap texts;
  for (const auto& [key, text] : PageTexts::fixedTexts) texts.insert(QString::fromLatin1(key), QString::fromUtf8(text));
  return texts;
}

}  // namespace Quillmere
