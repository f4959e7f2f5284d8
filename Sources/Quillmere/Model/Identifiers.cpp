#include "Model/Identifiers.h"

#include <QUuid>

#include <algorithm>

#include "StorrowCore/Uuid.h"

namespace Quillmere {

std::string newIdentifier() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toStdString(); }

bool isCanonicalIdentifier(std::string_view text) {
  return StorrowCore::isUuidText(text) &&
         std::none_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

}  // namespace Quillmere
