/*
 * Matches a stored directory template against a fixed table and turns the outcome into picker text
 * or settings to assign. folderLayoutIndex does the lookup, and the label and the button title
 * both build on its answer, so they agree. A position in the table is also the index that
 * folderLayoutAssignments takes.
 */
#include "Views/Workbench/FolderLayouts.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include "Views/Workbench/WorkbenchTexts.h"

namespace Quillmere {
namespace {

// NFC of a UTF-8 text; the text itself when ICU cannot normalise it (ill-formed bytes), which
// then matches no layout.
std::string nfc(const std::string& text) {
  // ICU functions return at once when the status they are given already holds a failure, so it has
  // to start as success.
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* normalizer = icu::Normalizer2::getNFCInstance(status);
  if (U_FAILURE(status)) return text;
  icu::UnicodeString normalized = normalizer->normalize(icu::UnicodeString::fromUTF8(text), status);
  if (U_FAILURE(status)) return text;
  std::string out;
  normalized.toUTF8String(out);
  return out;
}

}  // namespace

bool canonicallyEqual(const std::string& a, const std::string& b) { return nfc(a) == nfc(b); }

const std::array<FolderLayout, 4>& folderLayouts() {
  using namespace WorkbenchTexts;
  // Built once, on the first call; later calls return a reference to the same table.
  static const std::array<FolderLayout, 4> layouts{{
      {QString::fromUtf8(layoutCombinedItem), QString::fromUtf8(layoutCombinedTemplate), true,
       QString::fromUtf8(layoutCombinedLabel)},
      {QString::fromUtf8(layoutNestedItem), QString::fromUtf8(layoutNestedTemplate), true,
       QString::fromUtf8(layoutNestedLabel)},
      {QString::fromUtf8(layoutDateProjectItem), QStringLiteral("{date}/{project}"), true,
       QString::fromUtf8(layoutDateProjectLabel)},
      {QString::fromUtf8(layoutSourceNameItem), QString::fromUtf8(kDefaultDirectoryTemplate), false,
       QString::fromUtf8(layoutSourceNameLabel)},
  }};
  return layouts;
}

std::optional<std::size_t> folderLayoutIndex(const std::string& directoryTemplate) {
  const auto wanted = nfc(directoryTemplate);
  const auto& layouts = folderLayouts();
  for (std::size_t i = 0; i < layouts.size(); ++i)
    if (nfc(layouts[i].directoryTemplate.toStdString()) == wanted) return i;
  return std::nullopt;
}

QString folderLayoutLabel(const std::string& directoryTemplate) {
  auto index = folderLayoutIndex(directoryTemplate);
  return index ? folderLayouts()[*index].label : QString::fromUtf8(WorkbenchTexts::layoutCustom);
}

QString folderLayoutButtonTitle(const std::string& directoryTemplate) {
  return QString::fromUtf8(WorkbenchTexts::layoutButtonPrefix) + folderLayoutLabel(directoryTemplate);
}

std::array<std::optional<SavedSettings>, 2> folderLayoutAssignments(const SavedSettings& current, std::size_t index) {
  std::array<std::optional<SavedSettings>, 2> steps;
  // An index past the table, such as 4, leaves both steps empty, so there is nothing to assign.
  if (index >= folderLayouts().size()) return steps;
  const auto& layout = folderLayouts()[index];
  auto first = current;
  first.directoryTemplate = layout.directoryTemplate.toStdString();
  steps[0] = first;
  if (layout.setsDated) {
    // Starts from first, not current; otherwise assigning the second step would put the old
    // template back. A layout without setsDated leaves dated as it was and never switches it off.
    auto second = first;
    second.dated = true;
    steps[1] = second;
  }
  return steps;
}

}  // namespace Quillmere
