/*
 * Compiles a locale with localedef unless this program already has it, points LOCPATH at the
 * result and switches the process locale. The old LOCPATH and locale are saved before either
 * changes, and restore() puts both back. A failed step leaves its reason in missing_.
 */
#include "GeneratedLocale.h"

#include <clocale>
#include <cstdlib>
#include <filesystem>

#include "TempDir.h"
#include "TestProcesses.h"

namespace TestSupport {
namespace {

// Every generated locale of this test program, removed when it ends.
const TempDir& localeFolder() {
  static TempDir folder;
  return folder;
}

}  // namespace

ScopedGeneratedLocale::ScopedGeneratedLocale(const std::string& source, const std::string& charmap) {
  const std::string name = source + "." + charmap;
  const auto compiled = localeFolder() / name;
  std::error_code ec;
  if (!std::filesystem::exists(compiled / "LC_NUMERIC", ec)) {
    std::string output;
    // localedef exits with 1 for mere warnings; what counts is the compiled locale.
    runProgram({"localedef", "-i", source, "-f", charmap, compiled.string()}, &output);
    if (!std::filesystem::exists(compiled / "LC_NUMERIC", ec)) {
      missing_ = "the locale " + name + " cannot be generated here (localedef of the locales package): " + output;
      return;
    }
  }
  if (const char* locPath = std::getenv("LOCPATH")) previousLocPath_ = locPath;
  // Copied at once, as a later setlocale call may overwrite the returned string.
  if (const char* current = std::setlocale(LC_ALL, nullptr)) previousLocale_ = current;
  ::setenv("LOCPATH", localeFolder().path().c_str(), 1);
  locPathSet_ = true;
  if (!std::setlocale(LC_ALL, name.c_str())) {
    missing_ = "the generated locale " + name + " is not accepted by setlocale";
    restore();
  }
}

ScopedGeneratedLocale::~ScopedGeneratedLocale() { restore(); }

void ScopedGeneratedLocale::restore() {
  if (!locPathSet_) return;
  // Cleared first, so the destructor does nothing when the constructor has already restored.
  locPathSet_ = false;
  if (previousLocPath_)
    ::setenv("LOCPATH", previousLocPath_->c_str(), 1);
  else
    ::unsetenv("LOCPATH");
  // Comes after LOCPATH is back, so the old name is looked up where it was before.
  std::setlocale(LC_ALL, previousLocale_ ? previousLocale_->c_str() : "C");
}

}  // namespace TestSupport
