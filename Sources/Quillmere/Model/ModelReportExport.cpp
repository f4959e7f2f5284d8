// Saving copies of a past job's reports where the user chooses: report.json itself (the JSON
// report export) and one file of its report set (the history page's export menu).
#include "Model/StorrowModel.h"

#include <QString>

#include <variant>

#include "Model/ModelTexts.h"
#include "Model/Utf8Text.h"
#include "Reports/ReportExportSelection.h"
#include "Reports/ReportTexts.h"
#include "Reports/StoredReport.h"
#include "StorrowCore/DurableFile.h"

namespace Quillmere {

const HistoryEntry* StorrowModel::historyEntry(const QString& id) const {
  auto wanted = id.toStdString();
  for (const auto& entry : history_)
    if (entry.id == wanted) return &entry;
  return nullptr;
}

std::optional<std::filesystem::path> StorrowModel::storedReportPath(const HistoryEntry& entry) const {
  if (!entry.reportPath) return std::nullopt;
  const auto path = std::filesystem::path(*entry.reportPath).lexically_normal();
  const auto folder = path.parent_path();
  if (path.filename() != "report.json" || folder.filename().empty() || folder.filename() == "..") return std::nullopt;
  if (folder.parent_path() != (stateURL_ / "Reports").lexically_normal()) return std::nullopt;
  return path;
}

void StorrowModel::saveCopy(const std::filesystem::path& file, const std::string& panelTitle,
                            const std::string& proposedName, const QString& failurePrefix) {
  auto target = services_.panels->chooseSaveLocation(panelTitle, proposedName);
  if (!target) return;
  // Read only after the user has chosen where it goes: the panel is modal and takes its time.
  // Any file of a report set is far smaller than the largest report.json a reader accepts.
  auto read = StorrowCore::readRegularFile(file, kMaxStoredReportBytes);
  if (auto* failed = std::get_if<StorrowCore::FileFailure>(&read)) {
    setMessage(failurePrefix + QString::fromStdString(failed->text()));
    return;
  }
  if (auto failed = StorrowCore::writeFileDurably(*target, std::get<std::string>(read)))
    setMessage(failurePrefix + QString::fromStdString(failed->text()));
}

// A copy of the entry in both exports: the panel is modal and the history may change while it
// is open.
void StorrowModel::exportHistory(const QString& historyID) {
  if (const auto* entry = historyEntry(historyID)) exportHistory(HistoryEntry(*entry));
}

void StorrowModel::exportHistory(const HistoryEntry& entry) {
  const auto report = storedReportPath(entry);
  if (!report) {
    setMessage(QString::fromUtf8(ModelTexts::noReportToExport));
    return;
  }
  QString proposed = QStringLiteral("Fennoway-") + QString::fromStdString(entry.id).left(8) + QStringLiteral(".json");
  saveCopy(*report, ModelTexts::exportPanelTitle, proposed.toStdString(),
           QString::fromUtf8(ModelTexts::reportExportFailed));
}

void StorrowModel::exportReport(const QString& historyID, const QString& format) {
  if (const auto* entry = historyEntry(historyID)) exportReport(HistoryEntry(*entry), format.toStdString());
}

void StorrowModel::exportReport(const HistoryEntry& entry, const std::string& format) {
  const auto report = storedReportPath(entry);
  if (!report) {
    setMessage(utf8Text(ReportTexts::exportNoReport));
    return;
  }
  // The folder is listed before the panel opens, so the proposed name follows what is there.
  const auto artifact = ReportExport::selectArtifact(*report, format);
  saveCopy(artifact, {}, ReportExport::defaultFileName(entry.id, artifact), utf8Text(ReportTexts::exportFailedPrefix));
}

}  // namespace Quillmere
