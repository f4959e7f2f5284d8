/*
 * Presents the workflow settings as texts, option lists and check boxes, and writes the user's
 * edits back through assign(). The model's settings remain the one source: getters read them on
 * each call, and settingsChanged tells the page to read again. Two seen values filter that broad
 * signal, so that the boxes are announced only for a new category filter and the proxy rescan
 * starts only for a new proxy setting. enter() and leave() bracket the time the page is shown;
 * enter() also replaces the preset-name editor.
 */
#include "Views/Pages/WorkflowPage.h"

#include <QMetaObject>
#include <QVariantMap>

#include <algorithm>

#include "Model/Utf8Text.h"
#include "StorrowCore/Enumerations.h"
#include "Views/Pages/FilterDates.h"
#include "Views/Pages/PageTextMap.h"
#include "Views/Pages/PageTexts.h"
#include "Views/Pages/SkeletonDateFormatter.h"

namespace Quillmere {
namespace {

// One option of a choice list: the raw value that identifies it and the label the user reads.
QVariantMap item(const QString& value, const char* label) {
  return {{QStringLiteral("value"), value}, {QStringLiteral("label"), QString::fromUtf8(label)}};
}

const QString kOrange = QStringLiteral("orange");
const QString kMuted = QStringLiteral("muted");

}  // namespace

QStringList WorkflowPage::filterCategoryNames() {
  using C = StorrowCore::MediaCategory;
  QStringList names;
  // This order is the order of the check boxes.
  for (auto category : {C::raw, C::jpg, C::image, C::timelapse, C::video, C::proxy, C::audio, C::sidecar, C::other})
    names.append(utf8Text(StorrowCore::rawValue(category)));
  return names;
}

// The seen values start from the current settings, so only later changes count.
WorkflowPage::WorkflowPage(StorrowModel& model, PresetActions presets, Clock clock, QObject* parent)
    : QObject(parent),
      model_(model),
      presets_(std::move(presets)),
      clock_(std::move(clock)),
      editor_(std::make_unique<WorkflowEditorState>(presets_.savePreset)),
      seenExcludeVideoProxies_(model.settings().excludeVideoProxies),
      seenCategoryFilter_(model.settings().categoryFilter) {
  connect(&model_, &StorrowModel::presetsChanged, this, &WorkflowPage::presetsChanged);
  connect(&model_, &StorrowModel::settingsChanged, this, &WorkflowPage::settingsChanged);
  connect(&model_, &StorrowModel::settingsChanged, this, &WorkflowPage::watchProxyExclusion);
  connect(&model_, &StorrowModel::settingsChanged, this, [this] {
    // settingsChanged also fires for other settings; announcing the boxes each time would make the
    // page rebuild them for nothing.
    if (model_.settings().categoryFilter == seenCategoryFilter_) return;
    seenCategoryFilter_ = model_.settings().categoryFilter;
    emit categoryBoxesChanged();
  });
}

QVariantMap WorkflowPage::texts() { return pageTextMap(); }

void WorkflowPage::enter() {
  // The old state may still be bound by the page that is going away: it goes once that is
  // done, and with this presenter at the latest.
  WorkflowEditorState* old = editor_.release();
  // editor_ has already given up ownership, so the object is deleted once: by the event loop, or
  // by this parent if that comes first.
  old->setParent(this);
  old->deleteLater();
  editor_ = std::make_unique<WorkflowEditorState>(presets_.savePreset);
  emit editorChanged();
  // Read afresh, so a proxy setting changed while the page was hidden does not start a rescan at
  // the next change of some other setting.
  seenExcludeVideoProxies_ = model_.settings().excludeVideoProxies;
  shown_ = true;
}

void WorkflowPage::leave() { shown_ = false; }

QString WorkflowPage::dateText(const QDateTime& value) const {
  if (!value.isValid()) return {};
  return SkeletonDateFormatter::format(dateFromQt(value), "yMMMdjmm");
}

// Rescans when the proxy exclusion changes while the page is shown. A change that comes while it
// is hidden leaves the seen value as it was; enter() brings it up to date.
void WorkflowPage::watchProxyExclusion() {
  if (!shown_) return;
  bool value = model_.settings().excludeVideoProxies;
  if (value == seenExcludeVideoProxies_) return;
  // Stored before the scan is queued, so further settings signals with the same value queue no
  // second one.
  seenExcludeVideoProxies_ = value;
  // After the change that set it has run to its end (the clear sequence's own rescan first),
  // so the rescan sees the settings as that change left them.
  QMetaObject::invokeMethod(
      this, [this] { model_.scan(); }, Qt::QueuedConnection);
}

QVariantList WorkflowPage::presetChips() const {
  QVariantList chips;
  for (const auto& preset : model_.presets()) {
    QString name = QString::fromStdString(preset.name);
    // The name is part of the delete help, so each chip says which preset it would remove.
    chips.append(QVariantMap{{QStringLiteral("id"), QString::fromStdString(preset.id)},
                             {QStringLiteral("name"), name},
                             {QStringLiteral("deleteHelp"), QString::fromUtf8(PageTexts::deletePresetHelp) + name}});
  }
  return chips;
}

QVariantList WorkflowPage::modes() {
  QVariantList list;
  // The list follows allWorkflowModes, so a mode added there appears here, but its hint has to be
  // added to modeHint().
  for (auto mode : allWorkflowModes) list.append(item(utf8Text(rawValue(mode)), workflowModeLabel(mode)));
  return list;
}

QVariantList WorkflowPage::algorithms() {
  using V = StorrowCore::VerificationMode;
  return {item(utf8Text(StorrowCore::rawValue(V::sha256)), "SHA-256"),
          item(utf8Text(StorrowCore::rawValue(V::xxh64)), "XXHash64"),
          item(utf8Text(StorrowCore::rawValue(V::md5)), "MD5"),
          item(utf8Text(StorrowCore::rawValue(V::blake3)), "BLAKE3")};
}

QVariantList WorkflowPage::policies() {
  using P = StorrowCore::ConflictPolicy;
  return {item(utf8Text(StorrowCore::rawValue(P::keepBoth)), PageTexts::policyKeepBoth),
          item(utf8Text(StorrowCore::rawValue(P::skip)), PageTexts::policySkip),
          item(utf8Text(StorrowCore::rawValue(P::overwrite)), PageTexts::policyOverwrite)};
}

QString WorkflowPage::modeHint() const {
  switch (model_.settings().mode) {
    case WorkflowMode::quick: return QString::fromUtf8(PageTexts::modeQuickHint);
    case WorkflowMode::safe: return QString::fromUtf8(PageTexts::modeSafeHint);
    case WorkflowMode::dual: return QString::fromUtf8(PageTexts::modeDualHint);
  }
  return {};
}

QString WorkflowPage::modeHintColor() const { return model_.settings().mode == WorkflowMode::quick ? kOrange : kMuted; }

// The algorithm can be chosen in every mode but quick, the mode whose hint is also shown in
// orange.
bool WorkflowPage::algorithmEnabled() const { return model_.settings().mode != WorkflowMode::quick; }

QString WorkflowPage::policyHint() const {
  switch (model_.settings().conflictPolicy) {
    case StorrowCore::ConflictPolicy::keepBoth: return QString::fromUtf8(PageTexts::policyKeepBothHint);
    case StorrowCore::ConflictPolicy::skip: return QString::fromUtf8(PageTexts::policySkipHint);
    case StorrowCore::ConflictPolicy::overwrite: return QString::fromUtf8(PageTexts::policyOverwriteHint);
  }
  return {};
}

// Only keepBoth is shown in the muted colour; skip and overwrite stand out in orange.
QString WorkflowPage::policyHintColor() const {
  return model_.settings().conflictPolicy == StorrowCore::ConflictPolicy::keepBoth ? kMuted : kOrange;
}

// Always gives one box for each of the nine names. An empty filter leaves all of them unchecked,
// and a filter entry outside the names gets no box.
QVariantList WorkflowPage::categoryBoxes() const {
  const auto& filter = model_.settings().categoryFilter;
  QVariantList boxes;
  for (const QString& name : filterCategoryNames()) {
    bool checked = std::find(filter.begin(), filter.end(), name.toStdString()) != filter.end();
    boxes.append(QVariantMap{{QStringLiteral("name"), name}, {QStringLiteral("checked"), checked}});
  }
  return boxes;
}

// One end is enough: a range with only a start or only an end counts as on.
bool WorkflowPage::dateRangeOn() const {
  const auto& settings = model_.settings();
  return settings.modifiedAfter.has_value() || settings.modifiedBefore.has_value();
}

// Without a stored start the picker shows the clock's current time, but nothing is written to the
// settings until setStartDate() is called.
QDateTime WorkflowPage::startPickerDate() const {
  const auto& start = model_.settings().modifiedAfter;
  return start ? qtFromDate(*start) : clock_();
}

QDateTime WorkflowPage::endPickerDate() const {
  const auto& end = model_.settings().modifiedBefore;
  return end ? qtFromDate(*end) : clock_();
}

void WorkflowPage::loadPreset(const QString& id) {
  // Calling an empty std::function would throw, so an action that was not supplied does nothing.
  if (presets_.loadPreset) presets_.loadPreset(id);
}

void WorkflowPage::deletePreset(const QString& id) {
  if (presets_.deletePreset) presets_.deletePreset(id);
}

void WorkflowPage::setCategory(const QString& name, bool on) {
  const std::string category = name.toStdString();
  // Switching off erases every entry equal to the name; if there is none, the filter stays as it
  // was.
  assign([&](SavedSettings& settings) {
    auto& filter = settings.categoryFilter;
    if (on)
      filter.push_back(category);
    else
      filter.erase(std::remove(filter.begin(), filter.end(), category), filter.end());
  });
  // Runs after the assignment, so the scan works with the new filter.
  model_.scan();
}

// Switching on at 14:30 puts the start at startOfDay of that moment and the end at 14:30. The ends
// are assigned one after the other, so while switching off dateRangeOn() stays true until the
// second reset if both were set. No scan is started here; applyFilters() does that.
void WorkflowPage::setDateRange(bool on) {
  if (on) {
    assign([&](SavedSettings& settings) { settings.modifiedAfter = dateFromQt(startOfDay(clock_())); });
    assign([&](SavedSettings& settings) { settings.modifiedBefore = dateFromQt(clock_()); });
  } else {
    assign([](SavedSettings& settings) { settings.modifiedAfter.reset(); });
    assign([](SavedSettings& settings) { settings.modifiedBefore.reset(); });
  }
}

void WorkflowPage::setStartDate(const QDateTime& value) {
  // An invalid date is ignored and the stored start kept; only setDateRange(false) and
  // clearFilters() remove it here.
  if (!value.isValid()) return;
  assign([&](SavedSettings& settings) { settings.modifiedAfter = dateFromQt(value); });
}

void WorkflowPage::setEndDate(const QDateTime& value) {
  if (!value.isValid()) return;
  assign([&](SavedSettings& settings) { settings.modifiedBefore = dateFromQt(value); });
}

// Resets the five filter settings one by one and scans once at the end, when none of the old
// filters is left. If proxies were excluded and the page is shown, the first assignment also leads
// watchProxyExclusion() to queue a scan, which runs after this one.
void WorkflowPage::clearFilters() {
  assign([](SavedSettings& settings) { settings.excludeVideoProxies = false; });
  assign([](SavedSettings& settings) { settings.categoryFilter.clear(); });
  assign([](SavedSettings& settings) { settings.extensionFilter.clear(); });
  assign([](SavedSettings& settings) { settings.modifiedAfter.reset(); });
  assign([](SavedSettings& settings) { settings.modifiedBefore.reset(); });
  model_.scan();
}

void WorkflowPage::applyFilters() {
  // The scan is requested before the page changes, with the filters as they stand now.
  model_.scan();
  model_.setPage(StorrowModel::WorkspacePage::Ingest);
}

void WorkflowPage::goToIngest() { model_.setPage(StorrowModel::WorkspacePage::Ingest); }

}  // namespace Quillmere
