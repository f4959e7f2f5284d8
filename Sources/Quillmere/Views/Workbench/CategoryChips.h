// The ingest page's category chips: "全部" and the media categories in their fixed order
// (panorama has no chip), each shown only while it has files, from the file list's category
// counts. Pure; any thread.
#pragma once

#include <QMetaType>
#include <QString>
#include <QStringList>

#include <map>
#include <string>
#include <vector>

namespace Quillmere {

struct CategoryChip {
  Q_GADGET
  Q_PROPERTY(QString name MEMBER name)
  Q_PROPERTY(int count MEMBER count)
  Q_PROPERTY(QString countText MEMBER countText)
  Q_PROPERTY(bool selected MEMBER selected)

 public:
  QString name;  // also the value the chip writes into the model's filter
  int count = 0;
  QString countText;  // the count in decimal; empty when it is 0
  bool selected = false;

  friend bool operator==(const CategoryChip&, const CategoryChip&) = default;
};

// The ten chip names in display order, "全部" first.
const QStringList& chipNames();

// The chips to show, in display order. `total` is the number of all scanned files.
std::vector<CategoryChip> categoryChips(const std::map<std::string, int>& counts, int total, const QString& filter);

}  // namespace Quillmere

Q_DECLARE_METATYPE(Quillmere::CategoryChip)
