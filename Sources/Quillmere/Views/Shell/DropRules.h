// What a drop onto the window adds: every local file or folder URL in the drop's order,
// each as a source of its own; anything that is not a local file is refused. Pure.
#pragma once

#include <QList>
#include <QUrl>

#include <filesystem>
#include <vector>

namespace Quillmere {

// The local paths of the URLs, in order; URLs that are not local files are left out.
std::vector<std::filesystem::path> droppedLocalPaths(const QList<QUrl>& urls);
// Whether a drag carrying these URLs may drop: at least one of them is a local file.
bool acceptsDrop(const QList<QUrl>& urls);

}  // namespace Quillmere
