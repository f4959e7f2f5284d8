/*
 * Fills an install tree part by part from the stub, a given Exec value and the built watcher
 * program; a part that is not added stays absent.
 */
#include "FakeInstall.h"

#include "StubLaunches.h"
#include "TempDir.h"

namespace DovecrestTesting {

void FakeInstall::addApplication() const { installStub(application()); }

// The value goes in unchanged, so any quoting or escaping is up to the caller.
void FakeInstall::addDesktopFile(const std::string& exec) const {
  TestSupport::writeFile(desktopFile(), "[Desktop Entry]\nType=Application\nName=Tarnwick\nExec=" + exec +
                                            "\nIcon=com.keddrin.pellamore\n");
}

void FakeInstall::addWatcherProgram() const {
  std::filesystem::create_directories(watcher().parent_path());
  std::filesystem::copy_file(DOVECREST_PROGRAM, watcher(), std::filesystem::copy_options::overwrite_existing);
}

}  // namespace DovecrestTesting
