/*
 * Builds an XML hash list in two steps: qualifyingMhlItems filters the job's verified rows against
 * the disk, then writeMhl prints a header and one hash element for each item. The filter has to
 * run first, with the same input and creator, because writeMhl tests nothing again: it relies on
 * texts XML can carry and on algorithms the list has an element for. The items refer to rows of
 * the input instead of copying them.
 */
#include "MhlList.h"

#include <pwd.h>
#include <unistd.h>

#include "HashAlgorithmText.h"
#include "ReportDocument.h"
#include "ReportFileSystem.h"
#include "ReportOutput.h"
#include "XmlText.h"

namespace Quillmere {
namespace {

// One function serves both the check and the output, so the text tested by qualifyingMhlItems is
// exactly the one writeMhl prints.
std::string logText(const ReportInput& input) {
  return "Task " + input.id + "; status=" + input.status +
         ". Compatible verified entries only. Refer to report.json for excluded algorithms, skipped conflicts and "
         "failures.";
}

}  // namespace

MhlCreator MhlCreator::current() {
  MhlCreator creator;
  // getpwuid_r stores the entry's strings in this buffer and pw_name points into it, so the name
  // is copied out before the function returns.
  std::vector<char> buffer(16384);
  passwd entry;
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr)
    creator.username = found->pw_name;
  // One byte less than the array is offered: the last zero stays, and a host name cut to fit still
  // ends.
  char host[256] = {};
  if (::gethostname(host, sizeof host - 1) == 0) creator.hostname = host;
  return creator;
}

std::vector<MhlItem> qualifyingMhlItems(const ReportInput& input, const MhlCreator& creator) {
  std::vector<MhlItem> items;
  // One character XML 1.0 cannot hold makes the whole file unreadable; a header that cannot be
  // written means no list at all, a path that cannot leaves only its row out.
  if (!xmlCanCarry(input.source) || !xmlCanCarry(logText(input)) || !xmlCanCarry(creator.username) ||
      !xmlCanCarry(creator.hostname))
    return items;
  for (const auto* row : verifiedRows(input)) {
    std::string algorithm = asciiLowercase(row->algorithm);
    if (algorithm != "md5" && algorithm != "xxh64") continue;
    if (row->bytes < 1) continue;
    if (!xmlCanCarry(row->destination)) continue;
    // The disk is asked last, after the tests that need no file access. One reading gives both the
    // size to compare and the modification time to list.
    auto status = ReportFileSystem::regularFileStatus(row->destination);
    if (!status || status->size != row->bytes) continue;
    items.push_back(MhlItem{*row, status->modifiedAt});
  }
  return items;
}

void writeMhl(const ReportInput& input, const std::vector<MhlItem>& items, const MhlCreator& creator,
              ReportOutput& out) {
  using StorrowCore::iso8601;
  const std::string finished = iso8601(input.finishedAt);
  // Writes its text as it stands, so values that may hold markup characters pass through
  // xmlEscaped first.
  auto line = [&out](std::string_view indent, const std::string& text) { out << indent << text << "\n"; };
  line("", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  line("", "<!-- Original MHL 1.1; compatible algorithms only. Full job outcome is in report.json. -->");
  line("", "<hashlist version=\"1.1\">");
  line("  ", "<creationdate>" + finished + "</creationdate>");
  line("  ", "<creatorinfo>");
  line("    ", "<username>" + xmlEscaped(creator.username) + "</username>");
  line("    ", "<hostname>" + xmlEscaped(creator.hostname) + "</hostname>");
  line("    ", "<tool>Fennoway</tool>");
  line("    ", "<source>" + xmlEscaped(input.source) + "</source>");
  line("    ", "<startdate>" + iso8601(input.startedAt) + "</startdate>");
  line("    ", "<finishdate>" + finished + "</finishdate>");
  line("    ", "<log>" + xmlEscaped(logText(input)) + "</log>");
  line("  ", "</creatorinfo>");
  for (const auto& item : items) {
    const ReportRowView& row = item.record;
    const std::string hash(*row.computedHash);
    line("  ", "<hash>");
    line("    ", "<file>" + xmlEscaped(row.destination) + "</file>");
    line("    ", "<size>" + std::to_string(row.bytes) + "</size>");
    line("    ", "<lastmodificationdate>" + iso8601(item.modifiedAt) + "</lastmodificationdate>");
    // The filter lets only md5 and xxh64 through, so whatever is not md5 here is xxh64.
    if (asciiLowercase(row.algorithm) == "md5")
      line("    ", "<md5>" + hash + "</md5>");
    else
      line("    ", "<xxhash64be>" + hash + "</xxhash64be>");
    line("    ", "<hashdate>" + finished + "</hashdate>");
    line("  ", "</hash>");
  }
  line("", "</hashlist>");
}

std::string makeMhl(const ReportInput& input, const std::vector<MhlItem>& items, const MhlCreator& creator) {
  StringOutput out;
  writeMhl(input, items, creator, out);
  return std::move(out.text());
}

}  // namespace Quillmere
