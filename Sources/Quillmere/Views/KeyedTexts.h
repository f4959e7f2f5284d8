// A table of fixed texts by the key QML reads them with (a page's `texts` map), and the one
// way such a table becomes that map. Each subsystem keeps its own table in its texts header.
#pragma once

#include <QString>
#include <QVariantMap>

#include <span>

namespace Quillmere {

struct KeyedText {
  const char* key;
  const char* text;  // UTF-8
};

inline void insertKeyedTexts(QVariantMap& map, std::span<const KeyedText> table) {
  for (const auto& [key, text] : table) map.insert(QString::fromLatin1(key), QString::fromUtf8(text));
}

}  // namespace Quillmere
