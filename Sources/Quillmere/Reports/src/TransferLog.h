// transfer.log: one line for the start, one per row in the engine's order, one for the end;
// quoted values escaped so that every record stays on one line. Pure; any thread.
#pragma once

#include <string>
#include <string_view>

#include "Reports/ReportTypes.h"

namespace Quillmere {

class ReportOutput;

// `value` in double quotes with "\" doubled and line feed, carriage return and double quote
// written as \n, \r and \".
std::string escapedLog(std::string_view value);

// The log's text, one final line feed included, appended to `out` line by line.
void writeTransferLog(const ReportInput& input, ReportOutput& out);
// The same text whole.
std::string transferLog(const ReportInput& input);

}  // namespace Quillmere
