// The source panel, offscreen: folders and files chosen together come back as they were
// selected, instead of the dialog opening the selected folder.
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "Model/PathText.h"
#include "Platform/QtFilePanels.h"
#include "TempDir.h"

using namespace Quillmere;

namespace {

TEST(QtFilePanels, TheSourcePanelReturnsSelectedFoldersAndFilesTogether) {
  TestSupport::TempDir dir;
  std::filesystem::create_directories(dir / "DCIM");
  TestSupport::writeFile(dir / "clip 1.mp4", "x");
  TestSupport::writeFile(dir / "notes.txt", "x");

  QFileDialog dialog;
  // Filled through the reference given to prepareSourceDialog, so it is read only after the dialog
  // has been accepted.
  std::vector<std::filesystem::path> chosen;
  QtFilePanels::prepareSourceDialog(dialog, "选择存储卡或素材文件夹", "添加数据源", chosen);
  EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("选择存储卡或素材文件夹"));
  auto* model = dialog.findChild<QFileSystemModel*>();
  ASSERT_TRUE(model);
  // The spy is set up before the folder is chosen, so that a load that ends early is still
  // counted. The check below looks at the count first, because wait() would wait for a further
  // signal.
  QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
  dialog.setDirectory(qtPath(dir.path()));
  dialog.open();
  ASSERT_TRUE(loaded.count() > 0 || loaded.wait(20000));

  auto* list = dialog.findChild<QListView*>(QStringLiteral("listView"));
  ASSERT_TRUE(list && list->selectionModel());
  list->selectionModel()->clearSelection();
  for (const char* name : {"DCIM", "clip 1.mp4"}) {
    QModelIndex index = model->index(qtPath(dir / name));
    ASSERT_TRUE(index.isValid()) << name;
    // A selection model takes only indexes of its own model, so indexes from the file system model
    // are of no use if the view shows a proxy.
    if (list->model() != model) GTEST_SKIP() << "the dialog filters through a proxy model";
    list->selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  auto* buttons = dialog.findChild<QDialogButtonBox*>();
  ASSERT_TRUE(buttons);
  QPushButton* open = buttons->button(QDialogButtonBox::Open);
  ASSERT_TRUE(open);
  ASSERT_TRUE(open->isEnabled());
  open->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // The folder itself is expected, not its contents, in the order of selection. notes.txt was
  // never selected and must not appear.
  EXPECT_EQ(chosen, (std::vector<std::filesystem::path>{dir / "DCIM", dir / "clip 1.mp4"}));
}

}  // namespace
