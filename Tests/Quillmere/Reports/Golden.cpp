/*
 * Compares a text byte for byte with its golden file, rewrites that file when asked to, and
 * otherwise reports the first line that differs.
 */
#include "Golden.h"

#include <cstdlib>
#include <filesystem>

#include "TempDir.h"

namespace ReportTests {

::testing::AssertionResult matchesGolden(const std::string& goldenName, const std::string& actual) {
  const std::filesystem::path path = std::filesystem::path(REPORTS_TEST_DIR) / "golden" / goldenName;
  const char* update = std::getenv("TARNWICK_UPDATE_GOLDEN");
  // A missing golden file counts as empty text, so update mode creates it, while a normal run
  // reports a difference at byte 0.
  std::string expected = std::filesystem::exists(path) ? TestSupport::readFile(path) : std::string();
  if (expected == actual) return ::testing::AssertionSuccess();
  if (update != nullptr && std::string(update) == "1") {
    TestSupport::writeFile(path, actual);
    return ::testing::AssertionSuccess() << "updated " << path;
  }
  std::size_t at = 0;
  while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
  // Searches back from before the difference. For "a\nbc" against "a\nbd" the difference is at 3,
  // the line feed at 1, so the line starts at 2 and the message shows "bd" and "bc".
  std::size_t lineStart = actual.rfind('\n', at == 0 ? 0 : at - 1);
  lineStart = lineStart == std::string::npos ? 0 : lineStart + 1;
  return ::testing::AssertionFailure() << goldenName << " differs at byte " << at << "; expected " << expected.size()
                                       << " bytes, got " << actual.size() << "; line of the difference:\n  got:      "
                                       << actual.substr(lineStart, actual.find('\n', at) - lineStart)
                                       << "\n  expected: "
                                       << expected.substr(lineStart, expected.find('\n', at) - lineStart);
}

}  // namespace ReportTests
