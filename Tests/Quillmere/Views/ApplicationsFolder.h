// The applications folders point at a folder of the test's own while alive, so that the
// companion is found (or not) only as the test decides.
#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <filesystem>

#include "TempDir.h"

namespace ViewsTesting {

class ApplicationsFolder {
 public:
  ApplicationsFolder() : home_(qgetenv("XDG_DATA_HOME")), dirs_(qgetenv("XDG_DATA_DIRS")) {
    std::filesystem::create_directories(folder.path() / "applications");
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(folder.path().string()));
    qputenv("XDG_DATA_DIRS", QByteArray::fromStdString((folder.path() / "none").string()));
  }
  ~ApplicationsFolder() {
    restore("XDG_DATA_HOME", home_);
    restore("XDG_DATA_DIRS", dirs_);
  }
  ApplicationsFolder(const ApplicationsFolder&) = delete;
  ApplicationsFolder& operator=(const ApplicationsFolder&) = delete;

  std::filesystem::path applications() const { return folder.path() / "applications"; }
  TestSupport::TempDir folder;

 private:
  static void restore(const char* name, const QByteArray& value) {
    if (value.isNull())
      qunsetenv(name);
    else
      qputenv(name, value);
  }
  QByteArray home_, dirs_;
};

}  // namespace ViewsTesting
