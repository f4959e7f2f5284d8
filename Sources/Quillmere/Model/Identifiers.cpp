#include "Model/Identifiers.h"

#include <QUuid>

namespace Quillmere {

std::string newIdentifier() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toStdString(); }

}  // namespace Quillmere
