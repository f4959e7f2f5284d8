// Runs a command-line tool (sha256sum, xmllint, pdfinfo, ...) on the report files a test wrote,
// without a shell, so that paths with spaces and line feeds reach it unchanged.
// Test code; one thread.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ReportTests {

struct CommandResult {
  int exitCode = -1;   // -1 when the program could not be started or did not exit normally
  std::string output;  // standard output and standard error, interleaved
};

// Runs `arguments[0]` (looked up in PATH) with the rest as arguments; standard input comes
// from `input` when given, else /dev/null.
CommandResult runCommand(const std::vector<std::string>& arguments,
                         const std::optional<std::filesystem::path>& input = std::nullopt);

// The digest text a Debian tool prints for the content of `file` ("sha256sum", "md5sum",
// "b3sum", or "xxhsum" for XXH64), read through standard input so the name plays no part.
std::string toolDigest(const std::string& tool, const std::filesystem::path& file);

}  // namespace ReportTests
