// The workflow page's presenter, made afresh each time the page is entered: the preset chips
// and the editing state, the copy mode, algorithm and same-name tables with the hints of the
// current choice, and the filter rules (category checkboxes, the modification-date range, the
// clear and apply sequences). Every edit is an assignment to StorrowModel.settings, which
// saves. While it lives it watches the proxy exclusion and rescans each time the stored value
// changes, but not for the value it finds. Main thread only.
#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

#include "Model/StorrowModel.h"
#include "Views/Pages/PageActions.h"
#include "Views/Pages/WorkflowEditorState.h"

namespace Quillmere {

class WorkflowPage : public QObject {
  Q_OBJECT
  Q_PROPERTY(Quillmere::WorkflowEditorState* editor READ editor CONSTANT)
  // {id, name, deleteHelp} per preset, in the model's order.
  Q_PROPERTY(QVariantList presetChips READ presetChips NOTIFY presetsChanged)
  Q_PROPERTY(bool hasPresets READ hasPresets NOTIFY presetsChanged)
  // {value, label} in display order; value is the stored text.
  Q_PROPERTY(QVariantList modes READ modes CONSTANT)
  Q_PROPERTY(QVariantList algorithms READ algorithms CONSTANT)
  Q_PROPERTY(QVariantList policies READ policies CONSTANT)
  Q_PROPERTY(QString modeHint READ modeHint NOTIFY settingsChanged)
  Q_PROPERTY(QString modeHintColor READ modeHintColor NOTIFY settingsChanged)
  // "内容校验" is disabled in quick mode (the stored algorithm stays).
  Q_PROPERTY(bool algorithmEnabled READ algorithmEnabled NOTIFY settingsChanged)
  Q_PROPERTY(QString policyHint READ policyHint NOTIFY settingsChanged)
  Q_PROPERTY(QString policyHintColor READ policyHintColor NOTIFY settingsChanged)
  Q_PROPERTY(QStringList categories READ categories CONSTANT)
  Q_PROPERTY(QStringList checkedCategories READ checkedCategories NOTIFY settingsChanged)
  Q_PROPERTY(bool dateRangeOn READ dateRangeOn NOTIFY settingsChanged)
  // What the "起始" and "截止" pickers show: the stored date, or the current time without one.
  Q_PROPERTY(QDateTime startPickerDate READ startPickerDate NOTIFY settingsChanged)
  Q_PROPERTY(QDateTime endPickerDate READ endPickerDate NOTIFY settingsChanged)

 public:
  using Clock = std::function<QDateTime()>;

  // The nine category names offered as filter checkboxes, in display order.
  static QStringList filterCategoryNames();

  WorkflowPage(StorrowModel& model, PresetActions presets, Clock clock = &QDateTime::currentDateTime,
               QObject* parent = nullptr);

  WorkflowEditorState* editor() { return &editor_; }
  QVariantList presetChips() const;
  bool hasPresets() const { return !model_.presets().empty(); }
  static QVariantList modes();
  static QVariantList algorithms();
  static QVariantList policies();
  QString modeHint() const;
  QString modeHintColor() const;
  bool algorithmEnabled() const;
  QString policyHint() const;
  QString policyHintColor() const;
  QStringList categories() const { return filterCategoryNames(); }
  QStringList checkedCategories() const;
  bool dateRangeOn() const;
  QDateTime startPickerDate() const;
  QDateTime endPickerDate() const;

  Q_INVOKABLE void loadPreset(const QString& id);
  Q_INVOKABLE void deletePreset(const QString& id);
  // On appends the name, off removes every copy of it; one assignment, then a rescan.
  Q_INVOKABLE void setCategory(const QString& name, bool on);
  // On: the start of today, then the current time read anew, as two assignments. Off: no
  // start, then no end. No rescan.
  Q_INVOKABLE void setDateRange(bool on);
  Q_INVOKABLE void setStartDate(const QDateTime& value);
  Q_INVOKABLE void setEndDate(const QDateTime& value);
  // "清除筛选": five assignments in order (proxies, categories, extensions, start, end), then
  // a rescan.
  Q_INVOKABLE void clearFilters();
  // "应用筛选并查看素材": rescan, then the ingest page.
  Q_INVOKABLE void applyFilters();
  // "回到素材预览".
  Q_INVOKABLE void goToIngest();

 signals:
  void presetsChanged();
  void settingsChanged();

 private:
  template <typename Change>
  void assign(Change change) {
    SavedSettings settings = model_.settings();
    change(settings);
    model_.setSettings(std::move(settings));
  }
  void watchProxyExclusion();

  StorrowModel& model_;
  PresetActions presets_;
  Clock clock_;
  WorkflowEditorState editor_;
  bool seenExcludeVideoProxies_;
};

}  // namespace Quillmere
