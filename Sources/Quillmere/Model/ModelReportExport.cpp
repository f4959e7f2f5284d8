// Saving a copy of one file of a past job's report set (the history page's export menu; the
// JSON report itself goes through exportHistory).
#include "Model/StorrowModel.h"

#include <QString>

#include <string_view>
#include <variant>

#include "Model/AtomicFile.h"
#include "Reports/ReportExportSelection.h"
#include "Reports/ReportTexts.h"

namespace Quillmere {
namespace {

QString text(std::string_view bytes) { return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())); }

}  // namespace

void StorrowModel::exportReport(const QString& historyID, const QString& format) {
  auto wanted = historyID.toStdString();
  for (const auto& entry : history_) {
    if (entry.id == wanted) {
      // A copy: the panel is modal and the history may change while it is open.
      exportReport(HistoryEntry(entry), format.toStdString());
      return;
    }
  }
}

void StorrowModel::exportReport(const HistoryEntry& entry, const std::string& format) {
  if (!entry.reportPath) {
    setMessage(text(ReportTexts::exportNoReport));
    return;
  }
  // The folder is listed before the panel opens, so the proposed name follows what is there;
  // the file itself is read only after the user has chosen where it goes.
  const auto artifact = ReportExport::selectArtifact(*entry.reportPath, format);
  auto target = services_.panels->chooseSaveLocation({}, ReportExport::defaultFileName(entry.id, artifact));
  if (!target) return;
  auto read = readWholeFile(artifact);
  if (auto* failed = std::get_if<FileFailure>(&read)) {
    setMessage(text(ReportTexts::exportFailedPrefix) + QString::fromStdString(failed->text));
    return;
  }
  if (auto failed = writeFileAtomically(*target, std::get<std::string>(read)))
    setMessage(text(ReportTexts::exportFailedPrefix) + QString::fromStdString(failed->text));
}

}  // namespace Quillmere
