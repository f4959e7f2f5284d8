// A large made-up job for the report writer: `count` rows over folders and names chosen to be
// awkward for every file of the set (quotes, backslashes, line feeds, tabs, bidi controls and
// line separators, bytes that are not UTF-8, CJK and emoji, names long enough to wrap on a PDF
// line), copied, skipped and conflicting rows, rows without a hash and relayed rows. The same
// `count` gives the same job. Shared by the report tests and the report writer benchmark.
#pragma once

#include <cstddef>
#include <string>

#include "Reports/ReportTypes.h"

namespace ReportTests {

// `algorithm` is the job's mode and the algorithm of its hashed rows; "mixed" cycles through
// sha256, md5, xxh64 and blake3.
Quillmere::ReportInput syntheticJob(std::size_t count, const std::string& algorithm = "sha256");

}  // namespace ReportTests
