// A locale this machine need not have generated, compiled with localedef into a folder of the
// test program's own (nothing system-wide changes) and made the process locale for one scope,
// as the application's Qt start-up does with the user's locale. Test thread only.
#pragma once

#include <optional>
#include <string>

namespace TestSupport {

class ScopedGeneratedLocale {
 public:
  // source and charmap name the locales package's files, e.g. "de_DE" and "UTF-8"; the
  // locale is generated once per test program and named source + "." + charmap.
  ScopedGeneratedLocale(const std::string& source, const std::string& charmap);
  // Restores the previous process locale and LOCPATH.
  ~ScopedGeneratedLocale();
  ScopedGeneratedLocale(const ScopedGeneratedLocale&) = delete;
  ScopedGeneratedLocale& operator=(const ScopedGeneratedLocale&) = delete;

  // Why the locale is not in effect (the test skips with it); nothing when it is.
  const std::optional<std::string>& missing() const { return missing_; }

 private:
  void restore();

  std::optional<std::string> missing_;
  std::optional<std::string> previousLocale_;
  std::optional<std::string> previousLocPath_;
  bool locPathSet_ = false;
};

}  // namespace TestSupport

// The first statement of a test that must run under a generated locale.
#define USE_GENERATED_LOCALE(variable, source, charmap)         \
  TestSupport::ScopedGeneratedLocale variable(source, charmap); \
  if (variable.missing()) GTEST_SKIP() << *variable.missing()
