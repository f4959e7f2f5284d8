// The workflow page's presenter: the preset chips and the editing state, the copy mode,
// algorithm and same-name tables with the hints of the current choice, and the filter rules
// (category checkboxes, the modification-date range, the clear and apply sequences). Every
// edit is an assignment to StorrowModel.settings, which saves. While the page is shown (from
// construction or enter() until leave()) it watches the proxy exclusion and rescans each time
// the stored value changes, but not for the value it finds on entry; each entry starts a new,
// empty editing state. Main thread only.
#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>

#include "Model/StorrowModel.h"
#include "Views/Pages/PageActions.h"
#include "Views/Pages/WorkflowEditorState.h"

namespace Quillmere {

class WorkflowPage : public QObject {
  Q_OBJECT
  // A new one on each entry.
  Q_PROPERTY(Quillmere::WorkflowEditorState* editor READ editor NOTIFY editorChanged)
  // The page's fixed texts by key.
  Q_PROPERTY(QVariantMap texts READ texts CONSTANT)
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
  // {name, checked} per offered category, in display order; announced only when the stored
  // category filter changes.
  Q_PROPERTY(QVariantList categoryBoxes READ categoryBoxes NOTIFY categoryBoxesChanged)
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

  WorkflowEditorState* editor() { return editor_.get(); }
  static QVariantMap texts();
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
  QVariantList categoryBoxes() const;
  bool dateRangeOn() const;
  QDateTime startPickerDate() const;
  QDateTime endPickerDate() const;

  // The page was shown: a new, empty editing state, and the proxy watcher starts from the
  // value stored now. The page left: the watcher rests.
  Q_INVOKABLE void enter();
  Q_INVOKABLE void leave();
  bool shown() const { return shown_; }

  // A picker's date as its field shows it: the date with hour and minute in the user's locale.
  Q_INVOKABLE QString dateText(const QDateTime& value) const;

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
  void editorChanged();
  void presetsChanged();
  void settingsChanged();
  void categoryBoxesChanged();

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
  std::unique_ptr<WorkflowEditorState> editor_;
  bool seenExcludeVideoProxies_;
  std::vector<std::string> seenCategoryFilter_;
  bool shown_ = true;
};

}  // namespace Quillmere
