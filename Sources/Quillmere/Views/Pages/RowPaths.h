// The path texts that queue and history rows share: a row's title from its source path and
// one line per destination. Pure; any thread.
#pragma once

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace Quillmere {

// The last component of a path, trailing "/" ignored ("/media/CARD/" gives "CARD"); "/" for
// the root and the text itself when it has no "/".
QString pathTitle(const std::string& path);

// "↳ " + destination + " / " + folder, in the order of the destinations.
QStringList destinationLines(const std::vector<std::string>& targets, const std::string& folder);

}  // namespace Quillmere
