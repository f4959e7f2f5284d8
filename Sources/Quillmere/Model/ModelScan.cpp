// Scanning the selected source and what the pages derive from the preview: the visible rows,
// the selected row, the total size, the destination folder name and the start readiness.
#include "Model/StorrowModel.h"

#include <QMetaObject>

#include <algorithm>

#include <sys/stat.h>

#include "Model/DestinationFolder.h"
#include "Model/JobConfiguration.h"
#include "Model/ModelTexts.h"
#include "Model/PathText.h"
#include "Model/StoredDates.h"
#include "StorrowCore/Enumerations.h"
#include "StorrowCore/NameLimit.h"

namespace Quillmere {
namespace {

StorrowCore::Date modificationDate(const std::filesystem::path& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return distantPast();
  return StorrowCore::dateFromTimespec(status.st_mtim.tv_sec, status.st_mtim.tv_nsec);
}

// Why the scope of `filter` (with "仅拷贝媒体" as `mediaOnly`) is empty, from the whole source's
// file count and further scans with each filter on its own. Runs only for an empty scope.
template <typename ScanFunction>
EmptyScopeFacts emptyScopeFacts(const ScanFunction& scanFunction, const std::filesystem::path& url, bool mediaOnly,
                                const StorrowCore::ScanOptions& filter, std::size_t allFiles,
                                StorrowCore::CopyControl& control) {
  EmptyScopeFacts facts;
  facts.sourceHasFiles = allFiles > 0;
  facts.mediaOnly = mediaOnly;
  if (!facts.sourceHasFiles) return facts;
  const auto leavesNothing = [&](const StorrowCore::ScanOptions& options) {
    return scanFunction(url, false, options, control).files.empty();
  };
  // Without "仅拷贝媒体" the scope's own scan was this one, and it was empty.
  facts.filtersLeaveFiles = !filter.isActive() || (mediaOnly && !leavesNothing(filter));
  if (facts.filtersLeaveFiles && mediaOnly) return facts;
  StorrowCore::ScanOptions extensions;
  extensions.extensions = filter.extensions;
  facts.extensionsLeaveNothing = filter.extensions && leavesNothing(extensions);
  StorrowCore::ScanOptions dates;
  dates.modifiedAfter = filter.modifiedAfter;
  dates.modifiedBefore = filter.modifiedBefore;
  facts.datesLeaveNothing = (filter.modifiedAfter || filter.modifiedBefore) && leavesNothing(dates);
  StorrowCore::ScanOptions categories;
  categories.categories = filter.categories;
  facts.categoriesLeaveNothing = filter.categories && leavesNothing(categories);
  return facts;
}

bool isRegularFile(const std::filesystem::path& path) {
  std::error_code ec;
  auto status = std::filesystem::status(path, ec);
  return !ec && std::filesystem::is_regular_file(status);
}

}  // namespace

QString StorrowModel::cleanName(const QString& value) { return cleanTemplateValue(value); }

void StorrowModel::scan() {
  auto selected = source();
  if (!selected) return;
  if (scanControl_) scanControl_->cancel();
  cancelDeviceRecognition();
  QString sourcePath = qtPath(selected->url);
  setRecognizingSource(sourcePath);
  forgetDeviceRecognition(selected->url.string());
  scanControl_ = std::make_shared<StorrowCore::CopyControl>();
  scanToken_ = QUuid::createUuid();
  setFiles({});
  setScanning(true);
  setScanCompleted(false);
  setMessage({});
  setSuccess(false);

  // The preview scans with the job's own filter, so it shows what a job would copy.
  bool mediaOnly = settings_.mediaOnly;
  auto filter = makeConfiguration(selected->url, jobNamespace().toStdString(), std::nullopt, std::nullopt).filter;
  if (!filter) filter = StorrowCore::ScanOptions{};
  pool_.start([this, url = selected->url, control = scanControl_, mediaOnly, filter, token = scanToken_,
               scanFunction = services_.engine.scan] {
    ScanOutcome outcome;
    try {
      // The whole source first: device recognition looks at every file, not only the scope.
      for (const auto& file : scanFunction(url, false, std::nullopt, *control).files)
        outcome.allPaths.push_back(file.relativePath);
      auto scoped = scanFunction(url, mediaOnly, filter, *control);
      if (scoped.files.empty())
        outcome.empty = emptyScopeFacts(scanFunction, url, mediaOnly, *filter, outcome.allPaths.size(), *control);
      bool singleFile = isRegularFile(url);
      for (const auto& file : scoped.files) {
        auto fileURL = singleFile ? url : url / file.relativePath;
        auto modified = modificationDate(fileURL);
        outcome.rows.push_back(PreviewFile{fileURL.string(), file.relativePath,
                                           std::string(StorrowCore::rawValue(file.category)), file.size, modified});
      }
    } catch (const std::exception& error) {
      outcome.error = error.what();
      outcome.rows.clear();
    }
    QMetaObject::invokeMethod(
        this,
        [this, token, url, outcome = std::move(outcome)]() mutable { publishScan(token, url, std::move(outcome)); },
        Qt::QueuedConnection);
  });
}

void StorrowModel::publishScan(const QUuid& token, const std::filesystem::path& url, ScanOutcome outcome) {
  // A superseded or cancelled scan never shows anything, not even its error.
  if (token != scanToken_) return;
  setScanning(false);
  if (outcome.error) {
    setRecognizingSource({});
    setMessage(QString::fromUtf8(ModelTexts::scanFailed) + QString::fromStdString(*outcome.error));
    setFiles({});
    return;
  }
  bool empty = outcome.rows.empty();
  if (empty && !outcome.empty.sourceHasFiles) outcome.empty.sourceAvailable = sourceStillThere(url);
  setFiles(std::move(outcome.rows));
  setScanCompleted(true);
  startDeviceRecognition(token, url, std::move(outcome.allPaths));
  if (empty) setMessage(QString::fromUtf8(emptyScopeMessage(outcome.empty)));
}

bool StorrowModel::sourceStillThere(const std::filesystem::path& url) const {
  std::error_code ec;
  if (!std::filesystem::exists(url, ec)) return false;
  // A card's mount folder may stay behind, empty, after the card is gone.
  auto listed = std::find_if(sources_.items().begin(), sources_.items().end(),
                             [&](const SourceItem& item) { return item.url == url; });
  if (listed == sources_.items().end() || !listed->removable || !services_.volumes) return true;
  const auto mounts = services_.volumes->mountPoints();
  return std::find(mounts.begin(), mounts.end(), url) != mounts.end();
}

void StorrowModel::refreshVisibleFiles() {
  bool allCategories = filter_ == QString::fromUtf8(ModelTexts::allCategories);
  if (allCategories && search_.isEmpty()) {
    // Every row is visible: the two lists share one vector of a card's many rows.
    visibleFiles_.shareItems(files_);
    emit visibleFilesChanged();
    return;
  }
  std::vector<PreviewFile> visible;
  auto category = filter_.toStdString();
  for (const auto& row : files_.items()) {
    if (!allCategories && row.category != category) continue;
    if (!search_.isEmpty() && !QString::fromStdString(row.relative).contains(search_, Qt::CaseInsensitive)) continue;
    visible.push_back(row);
  }
  visibleFiles_.setItems(std::move(visible));
  emit visibleFilesChanged();
}

std::optional<PreviewFile> StorrowModel::selectedPreview() const {
  if (selectedFile_.isEmpty()) return std::nullopt;
  auto wanted = fsPath(selectedFile_);
  // The selection is a row's own text: compared as texts first, a list of many rows is not
  // turned into paths on every look.
  const std::string wantedText = wanted.string();
  for (const auto& row : files_.items())
    if (row.url == wantedText) return row;
  for (const auto& row : files_.items())
    if (std::filesystem::path(row.url) == wanted) return row;
  return std::nullopt;
}

qint64 StorrowModel::totalBytes() const {
  qint64 total = 0;
  for (const auto& row : files_.items()) total += row.size;
  return total;
}

QString StorrowModel::jobNamespace() const {
  if (!resumeFolder_.isEmpty()) return resumeFolder_;
  if (selectedSource_.isEmpty()) return {};
  if (!services_.engine.renderFolder) return QString::fromUtf8(ModelTexts::invalidTemplate);
  const auto source = fsPath(selectedSource_);
  std::string folder;
  try {
    folder = services_.engine.renderFolder(folderTemplate(settings_),
                                           templateValues(settings_, recognizedFolderDevice(source.string())), source,
                                           std::chrono::system_clock::now());
  } catch (const std::exception&) {
    return QString::fromUtf8(ModelTexts::invalidTemplate);
  }
  // Each cleaned value fits one name, but a template may join several into one folder.
  if (StorrowCore::overlongName(folder)) return QString::fromUtf8(ModelTexts::folderNameTooLong);
  return QString::fromStdString(folder);
}

bool StorrowModel::canStart() const {
  return source().has_value() && !settings_.targets.empty() && scanCompleted_ && !files_.items().empty() &&
         !scanning_ && !busy_ && !ejectingCard_;
}

}  // namespace Quillmere
