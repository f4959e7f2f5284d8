// The checksum manifest of a job: its file name ("checksums.sha256" and so on, or
// "checksums.txt") and its text, which the checksum tools can check. The GNU tools read its
// three "#" header lines as comments; a BLAKE3 or XXH64 list has none, since b3sum and xxhsum
// know no comments. Only rows finally verified (content-verified rows of a completed job) are
// listed. Pure; any thread.
#pragma once

#include <string>
#include <string_view>

#include "Reports/ReportTypes.h"

namespace Quillmere {

class ReportOutput;

// "checksums." + the one lower-cased algorithm of the verified rows, else "checksums.txt".
std::string checksumManifestName(const ReportInput& input);

// The manifest's text, one final line feed included, appended to `out` line by line.
void writeChecksumManifest(const ReportInput& input, ReportOutput& out);
// The same text whole.
std::string checksumManifest(const ReportInput& input);

// A path as the GNU tools escape a file name: "\" to "\\", line feed to "\n", carriage
// return to "\r".
std::string escapedManifestPath(std::string_view path);

}  // namespace Quillmere
