/*
 * Fills in message boxes and runs them modally. The prepare functions set up a box the caller
 * owns; confirmStopAndQuit and showStartRefusal call them on a local box and then run it, so a box
 * prepared on its own has the same content as one shown.
 */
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
  // Keeping the copy is both the default and the escape answer, so Escape or closing the window
  // does not stop the job.
  box.setDefaultButton(keep);
  box.setEscapeButton(keep);
  // The button belongs to the box, so the pointer is valid only while the box lives.
  return stop;
}

void QtAlerts::prepareStartRefusal(QMessageBox& box, const QString& reason) {
  box.setIcon(QMessageBox::Critical);
  box.setWindowTitle(QString::fromUtf8(PlatformTexts::startRefusedTitle));
  // The reason holds a path, which may hold anything: it is the box's text, shown as plain
  // text (the informative text would take markup).
  box.setTextFormat(Qt::PlainText);
  box.setText(reason);
  box.setStandardButtons(QMessageBox::Close);
}

void QtAlerts::showStartRefusal(const QString& reason) {
  QMessageBox box;
  prepareStartRefusal(box, reason);
  box.exec();
}

bool QtAlerts::confirmStopAndQuit() {
  QMessageBox box;
  QAbstractButton* stop = prepareQuitQuestion(box);
  box.exec();
  // The answer is read from the clicked button, since exec() returns no standard button value for
  // custom buttons.
  return box.clickedButton() == stop;
}

}  // namespace Quillmere
