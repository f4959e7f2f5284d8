// verified.mhl, the MHL 1.1 hash list of a completed job: which finally verified rows qualify
// (MD5 or XXH64, not empty, the copy still of the recorded size, XML can carry the path) and
// the list's exact text. Runs on the writer's thread; qualification reads destination status.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Reports/ReportTypes.h"
#include "StorrowCore/Date.h"

namespace Quillmere {

class ReportOutput;

struct MhlItem {
  const ReportRowView& record;   // a row of the job's input, which outlives the list
  StorrowCore::Date modifiedAt;  // the copy's content modification time when the list was prepared
};

// Who made the list, for its creatorinfo element.
struct MhlCreator {
  std::string username;
  std::string hostname;

  // The login name of the process's user and the computer's host name (empty when unknown).
  static MhlCreator current();
};

// The entries of the list, in record order; empty for a job that did not complete, and when
// the list's header (source, identifier, status, user or host) holds text XML cannot carry.
// Never throws for a row: every obstacle leaves the row out.
std::vector<MhlItem> qualifyingMhlItems(const ReportInput& input, const MhlCreator& creator);

// The complete list, one final line feed included, appended to `out` element by element.
void writeMhl(const ReportInput& input, const std::vector<MhlItem>& items, const MhlCreator& creator,
              ReportOutput& out);
// The same text whole.
std::string makeMhl(const ReportInput& input, const std::vector<MhlItem>& items, const MhlCreator& creator);

}  // namespace Quillmere
