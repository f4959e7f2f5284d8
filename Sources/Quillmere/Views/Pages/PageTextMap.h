// The pages' fixed texts as the map QML reads by key (each page presenter's `texts`). Pure;
// any thread.
#pragma once

#include <QVariantMap>

namespace Quillmere {

QVariantMap pageTextMap();

}  // namespace Quillmere
