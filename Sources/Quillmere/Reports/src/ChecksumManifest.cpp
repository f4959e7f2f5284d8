#include "ChecksumManifest.h"

#include <set>

#include "BackslashEscape.h"
#include "HashAlgorithmText.h"
#include "ReportDocument.h"
#include "ReportOutput.h"
#include "Reports/ReportTexts.h"

namespace Quillmere {
namespace {

std::set<std::string> algorithmsOf(const std::vector<const ReportRowView*>& rows) {
  std::set<std::string> names;
  for (const auto* row : rows) names.insert(asciiLowercase(row->algorithm));
  return names;
}

// b3sum and xxhsum have no comment syntax: a "#" line is a malformed line to them.
bool toolReadsComments(const std::set<std::string>& names) {
  return names.size() != 1 || (*names.begin() != "blake3" && *names.begin() != "xxh64");
}

}  // namespace

// The file names stay as the GNU tools read them back: they know no escape for the line and
// paragraph separators or the bidirectional controls, and would refuse the line of a good copy.
std::string escapedManifestPath(std::string_view path) {
  return backslashEscaped(path, DoubleQuotes::kept, LayoutControls::kept);
}

std::string checksumManifestName(const ReportInput& input) {
  auto names = algorithmsOf(verifiedRows(input));
  if (names.size() == 1) return "checksums." + *names.begin();
  return "checksums.txt";
}

void writeChecksumManifest(const ReportInput& input, ReportOutput& out) {
  const auto rows = verifiedRows(input);
  const auto names = algorithmsOf(rows);
  if (toolReadsComments(names)) {
    // The header holds the job's own texts: escaped, one can add no line a tool would check.
    out << "# Fennoway " << backslashEscaped(input.id, DoubleQuotes::kept) << "\n";
    out << "# Status: " << backslashEscaped(input.status, DoubleQuotes::kept)
        << "; source and destination content verified records only.\n";
    out << "# Algorithms: ";
    bool first = true;
    for (const auto& name : names) {
      if (!first) out << ", ";
      out << name;
      first = false;
    }
    out << "; mixed algorithm lines use ALGORITHM (path) = hash.\n";
  }
  if (rows.empty()) {
    out << ReportTexts::manifestNothingVerified << "\n";
    return;
  }
  const bool tagged = names.size() > 1;
  std::string line;
  for (const auto* row : rows) {
    std::string path = escapedManifestPath(row->destination);
    // GNU tools mark a line whose name was escaped with a leading backslash, in the plain and
    // in the tagged form alike; without it they would read "\n" as two characters.
    line.clear();
    if (path != row->destination) line += "\\";
    if (tagged) {
      line += asciiUppercase(row->algorithm);
      line += " (";
      line += path;
      line += ") = ";
      line += *row->computedHash;
    } else {
      line += *row->computedHash;
      line += "  ";
      line += path;
    }
    line += "\n";
    out << line;
  }
}

std::string checksumManifest(const ReportInput& input) {
  StringOutput out;
  writeChecksumManifest(input, out);
  return std::move(out.text());
}

}  // namespace Quillmere
