#include "Platform/QtAlerts.h"

#include <QMessageBox>
#include <QPushButton>

#include "Platform/PlatformTexts.h"

namespace Quillmere {

QAbstractButton* QtAlerts::prepareQuitQuestion(QMessageBox& box) {
  box.setIcon(QMessageBox::Warning);
  box.setWindowTitle(QString::fromUtf8(PlatformTexts::quitTitle));
  box.setText(QString::fromUtf8(PlatformTexts::quitTitle));
  box.setInformativeText(QString::fromUtf8(PlatformTexts::quitText));
  QPushButton* keep = box.addButton(QString::fromUtf8(PlatformTexts::quitContinue), QMessageBox::RejectRole);
  QPushButton* stop = box.addButton(QString::fromUtf8(PlatformTexts::quitStop), QMessageBox::DestructiveRole);
  box.setDefaultButton(keep);
  box.setEscapeButton(keep);
  return stop;
}

bool QtAlerts::confirmStopAndQuit() {
  QMessageBox box;
  QAbstractButton* stop = prepareQuitQuestion(box);
  box.exec();
  return box.clickedButton() == stop;
}

}  // namespace Quillmere
