// The application's questions as modal message boxes (a QApplication must exist).
// Main thread.
#pragma once

class QMessageBox;
class QString;
class QAbstractButton;

namespace Quillmere {

class QtAlerts {
 public:
  // "拷贝仍在进行": true when the user chose "终止任务并退出".
  static bool confirmStopAndQuit();
  // The question set up but not shown; its stop button (tests answer it).
  static QAbstractButton* prepareQuitQuestion(QMessageBox& box);

  // Why the application cannot start (its state folder cannot be locked), shown until the
  // user dismisses it.
  static void showStartRefusal(const QString& reason);
  static void prepareStartRefusal(QMessageBox& box, const QString& reason);
};

}  // namespace Quillmere
