/*
 * Builds the category chips from per-category counts, the total and the current filter, using a
 * name list that is made once and kept.
 */
#include "Views/Workbench/CategoryChips.h"

#include "Model/ModelTexts.h"
#include "StorrowCore/Enumerations.h"

namespace Quillmere {

const QStringList& chipNames() {
  static const QStringList names = [] {
    QStringList list{QString::fromUtf8(ModelTexts::allCategories)};
    for (auto category : StorrowCore::allMediaCategories) {
      if (category == StorrowCore::MediaCategory::panorama) continue;
      auto raw = StorrowCore::rawValue(category);
      list.append(QString::fromUtf8(raw.data(), static_cast<qsizetype>(raw.size())));
    }
    return list;
  }();
  return names;
}

std::vector<CategoryChip> categoryChips(const std::map<std::string, int>& counts, int total, const QString& filter) {
  std::vector<CategoryChip> chips;
  const auto& names = chipNames();
  for (qsizetype i = 0; i < names.size(); ++i) {
    const auto& name = names[i];
    int count = total;
    // Index 0 is the chip for everything: it takes the total and stays even at 0, with an empty
    // count text. With a total of 5 and one listed category counted 3, two chips result.
    if (i != 0) {
      auto found = counts.find(name.toStdString());
      count = found == counts.end() ? 0 : found->second;
      if (count < 1) continue;
    }
    // A filter naming a category without files leaves no chip selected, since that chip was
    // skipped.
    chips.push_back({name, count, count >= 1 ? QString::number(count) : QString(), filter == name});
  }
  return chips;
}

}  // namespace Quillmere
