// The four ready-made folder layouts of the layout picker: menu text, the directory template
// each stores, whether it also switches the dated folder on, and the label the picker shows
// while its template is current ("自定义" for any other template). Templates are compared in
// Unicode normalisation form C, so a template typed in decomposed form keeps its label; there
// is no trimming, so a trailing space makes it "自定义". Pure; any thread.
#pragma once

#include <QMetaType>
#include <QString>

#include <array>
#include <optional>
#include <string>

#include "Model/SavedSettings.h"

namespace Quillmere {

struct FolderLayout {
  Q_GADGET
  Q_PROPERTY(QString menuItem MEMBER menuItem)
  Q_PROPERTY(QString directoryTemplate MEMBER directoryTemplate)
  Q_PROPERTY(bool setsDated MEMBER setsDated)
  Q_PROPERTY(QString label MEMBER label)

 public:
  QString menuItem;
  QString directoryTemplate;
  bool setsDated = false;
  QString label;

  friend bool operator==(const FolderLayout&, const FolderLayout&) = default;
};

// In menu order; the custom item ("自定义模板…") comes after them and stores nothing.
const std::array<FolderLayout, 4>& folderLayouts();

// Whole-text equality of two UTF-8 texts after normalisation form C (canonically equivalent
// texts are equal): no trimming, no case folding.
bool canonicallyEqual(const std::string& a, const std::string& b);

// The layout whose template equals this one canonically; none for a custom template.
std::optional<std::size_t> folderLayoutIndex(const std::string& directoryTemplate);
// The picker's label: the layout's label or "自定义".
QString folderLayoutLabel(const std::string& directoryTemplate);
// "目录格式：" followed by the label.
QString folderLayoutButtonTitle(const std::string& directoryTemplate);

// The two settings values that choosing layout `index` assigns, in order: first the template,
// then (for layouts that set it) `dated` on. The caller assigns each one, so each is saved.
std::array<std::optional<SavedSettings>, 2> folderLayoutAssignments(const SavedSettings& current, std::size_t index);

}  // namespace Quillmere

Q_DECLARE_METATYPE(Quillmere::FolderLayout)
