/*
 * Appends a fixed folder name to Qt's generic data location. It only computes the path and creates
 * no folder.
 */
#include "Platform/StateDirectory.h"

#include <QStandardPaths>

#include "Model/PathText.h"

namespace Quillmere {

std::optional<std::filesystem::path> defaultStateDirectory() {
  QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  if (data.isEmpty()) return std::nullopt;
  return fsPath(data) / "Pellamore";
}

}  // namespace Quillmere
