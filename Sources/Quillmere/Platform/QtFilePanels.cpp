/*
 * Runs Qt file dialogs and turns the choice into filesystem paths, with an empty vector or no
 * value on cancel. The destination and save panels read selectedFiles() after the dialog closes.
 * The source panel instead replaces the dialog's accept handling and collects its result while
 * confirming, in a vector passed in by reference.
 */
#include "Platform/QtFilePanels.h"

#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QItemSelectionModel>
#include <QSet>

#include "Model/PathText.h"

namespace Quillmere {

void QtFilePanels::prepareSourceDialog(QFileDialog& dialog, const std::string& title, const std::string& prompt,
                                       std::vector<std::filesystem::path>& chosen) {
  dialog.setWindowTitle(QString::fromStdString(title));
  // Qt's own dialog: the system's would not let folders and files be chosen together.
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setFileMode(QFileDialog::ExistingFiles);
  dialog.setLabelText(QFileDialog::Accept, QString::fromStdString(prompt));
  // These child widgets exist only in Qt's own dialog, so the non-native option has to be set
  // before they are looked up.
  const auto views = dialog.findChildren<QAbstractItemView*>();
  for (auto* view : views) view->setSelectionMode(QAbstractItemView::ExtendedSelection);
  auto* buttons = dialog.findChild<QDialogButtonBox*>();
  if (!buttons) return;
  // Confirming takes the selected rows as they are, folders included, instead of opening a
  // selected folder.
  QObject::disconnect(buttons, &QDialogButtonBox::accepted, &dialog, nullptr);
  // The dialog and the chosen vector are captured by reference, so the vector must live as long as
  // the dialog can be confirmed.
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&dialog, &chosen, views] {
    // A confirm can leave the dialog open and be followed by another, so each one starts from an
    // empty list.
    chosen.clear();
    QSet<QString> seen;
    for (auto* view : views) {
      // The dialog switches between a list and a detail view; a hidden view does not contribute.
      if (!view->isVisible() || !view->selectionModel()) continue;
      for (const auto& index : view->selectionModel()->selectedRows()) {
        QString path = index.data(QFileSystemModel::FilePathRole).toString();
        // A path reported by two views is taken once, and a row without a file path is skipped.
        if (path.isEmpty() || seen.contains(path)) continue;
        seen.insert(path);
        chosen.push_back(fsPath(path));
      }
    }
    if (!chosen.empty()) {
      // QFileDialog makes done() protected, so it is reached through QDialog. It closes the dialog
      // directly, where accept() would enter a selected folder.
      static_cast<QDialog&>(dialog).done(QDialog::Accepted);
      return;
    }
    // Nothing selected (a typed name): the dialog's own handling.
    static_cast<QDialog&>(dialog).accept();
    // accept() may open a typed folder or refuse a name and stay open, so files are taken only
    // once the dialog is really accepted.
    if (dialog.result() == QDialog::Accepted)
      for (const auto& file : dialog.selectedFiles()) chosen.push_back(fsPath(file));
  });
}

std::vector<std::filesystem::path> QtFilePanels::chooseSources(const std::string& title, const std::string& prompt) {
  QFileDialog dialog;
  std::vector<std::filesystem::path> chosen;
  prepareSourceDialog(dialog, title, prompt, chosen);
  if (dialog.exec() != QDialog::Accepted) return {};
  return chosen;
}

std::optional<std::filesystem::path> QtFilePanels::chooseDestination(const std::string& title,
                                                                     const std::string& prompt) {
  QFileDialog dialog;
  dialog.setWindowTitle(QString::fromStdString(title));
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly, true);
  dialog.setLabelText(QFileDialog::Accept, QString::fromStdString(prompt));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return fsPath(dialog.selectedFiles().front());
}

std::optional<std::filesystem::path> QtFilePanels::chooseSaveLocation(const std::string& title,
                                                                      const std::string& proposedName) {
  QFileDialog dialog;
  dialog.setWindowTitle(QString::fromStdString(title));
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  // In save mode the name need not exist yet, and Qt asks before accepting an existing file.
  // Nothing is written here.
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.selectFile(QString::fromStdString(proposedName));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return fsPath(dialog.selectedFiles().front());
}

}  // namespace Quillmere
