/*
 * Builds the human-readable report as a sequence of single lines. emitReportLines() walks the
 * input and hands each line to the sink as soon as it is made; reportLines() collects them in a
 * list, and reportText() turns such a list into one string. The helpers before them make parts of
 * a line: the duration, the verdict of a row and the scope. The counters arrive ready in
 * ReportLineCounts while the row total comes from the records, so the caller must have counted the
 * same rows.
 */
#include "ReportLines.h"

#include <chrono>

#include "BackslashEscape.h"
#include "HashAlgorithmText.h"
#include "Reports/ReportTexts.h"
#include "StorrowCore/DecimalText.h"

namespace Quillmere {
namespace {

namespace T = ReportTexts;

std::string str(std::string_view text) { return std::string(text); }
std::string number(std::int64_t value) { return std::to_string(value); }

// Every text that comes from the job (paths above all: a card file may name itself with line
// feeds) is shown escaped, so that it stays on its own line and cannot pose as a counter or a
// verdict line of the report; transfer.log and the manifest escape the same way.
std::string shown(std::string_view text) { return backslashEscaped(text, DoubleQuotes::kept); }

// A finish before the start, as after the clock was set back, counts as 0, so the report never
// shows a negative duration.
std::string durationSeconds(StorrowCore::Date from, StorrowCore::Date to) {
  double seconds = std::chrono::duration<double>(to - from).count();
  if (seconds < 0) seconds = 0;
  return StorrowCore::fixedDecimalText(seconds, 1);
}

// The row is judged first: without a usable hash it is unconfirmed whatever the job's status. With
// one, the status decides, so the same row reads as finally verified in a completed job and as a
// prior hash only in any other.
std::string_view verdict(const ReportInput& input, const ReportRowView& row) {
  if (!row.contentVerified()) return T::verdictUnconfirmed;
  return isCompletedStatus(input.status) ? T::verdictFinallyVerified : T::verdictPriorHashOnly;
}

// Collects one part for each limit that is set and joins them at the end. An absent optional means
// no limit and adds no part, unlike a list that is present but empty.
std::string filterDescription(const StorrowCore::ScanOptions& filter) {
  std::vector<std::string> parts;
  const auto listed = [](std::string label, const std::vector<std::string>& items) {
    if (items.empty()) return label + str(T::scopeFilterNothingAccepted);  // a present empty list takes nothing
    // The separator goes before each item but the first: a, b and c give the label, a, separator,
    // b, separator, c.
    for (std::size_t i = 0; i < items.size(); ++i) label += (i ? str(T::scopeFilterListSeparator) : "") + items[i];
    return label;
  };
  if (filter.categories) {
    std::vector<std::string> names;
    for (auto category : *filter.categories) names.push_back(str(StorrowCore::rawValue(category)));
    parts.push_back(listed(str(T::scopeFilterCategories), names));
  }
  if (filter.extensions) {
    std::vector<std::string> names;
    // Extensions are escaped because they are free text from the job; the category names above
    // come from rawValue() of a category.
    for (const auto& extension : *filter.extensions) names.push_back(shown(extension));
    parts.push_back(listed(str(T::scopeFilterExtensions), names));
  }
  using StorrowCore::iso8601;
  // Both bounds must be tested first, since either single test below would also match a filter
  // with two bounds and drop one of them.
  if (filter.modifiedAfter && filter.modifiedBefore)
    parts.push_back(str(T::scopeFilterModified) + iso8601(*filter.modifiedAfter) + str(T::scopeFilterModifiedRange) +
                    iso8601(*filter.modifiedBefore));
  else if (filter.modifiedAfter)
    parts.push_back(str(T::scopeFilterModified) + str(T::scopeFilterModifiedFrom) + iso8601(*filter.modifiedAfter));
  else if (filter.modifiedBefore)
    parts.push_back(str(T::scopeFilterModified) + str(T::scopeFilterModifiedUntil) + iso8601(*filter.modifiedBefore));
  if (filter.excludeVideoProxies.value_or(false)) parts.push_back(str(T::scopeFilterNoProxies));
  std::string out = str(T::scopeFiltered);
  for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? str(T::scopeFilterPartSeparator) : "") + parts[i];
  return out + str(T::scopeFilteredEnd);
}

// Line 10. A filtered job never reads as the whole folder: the line names the filter and what
// it left on the card, so that nobody clears a card by a report of part of it.
std::string scopeLine(const ReportInput& input) {
  std::string scope = str(T::scope);
  if (!input.scopeFilter) {
    scope += str(input.mediaOnly ? T::scopeMediaOnly : T::scopeWholeFolder);
  } else {
    if (input.mediaOnly) scope += str(T::scopeMediaOnly) + str(T::scopeFilterPartSeparator);
    scope += filterDescription(input.scopeFilter->filter);
    // A missing count is reported as unknown, so that it cannot be read as zero files left out.
    const auto& leftOut = input.scopeFilter->leftOutFiles;
    scope += leftOut ? str(T::scopeLeftOut) + number(*leftOut) + str(T::scopeLeftOutTail) : str(T::scopeLeftOutUnknown);
  }
  return scope + str(T::categorized) + str(input.categorize ? T::yes : T::no);
}

}  // namespace

void emitReportLines(const ReportInput& input, const ReportLineCounts& counts, const ReportLineSink& line) {
  using StorrowCore::iso8601;
  const auto rows = static_cast<std::int64_t>(input.records.size());
  const std::string empty;
  line(str(T::title));
  line(str(T::taskIdentifier) + shown(input.id));
  line(str(T::taskStatus) + shown(input.status));
  line(str(T::startedAt) + iso8601(input.startedAt));
  line(str(T::finishedAt) + iso8601(input.finishedAt));
  line(str(T::duration) + durationSeconds(input.startedAt, input.finishedAt) + str(T::seconds));
  line(str(T::source) + shown(input.source));
  for (std::size_t n = 0; n < input.destinations.size(); ++n)
    line(str(T::destinationNumber) + std::to_string(n + 1) + str(T::fullWidthColon) + shown(input.destinations[n]));
  line(str(T::relativeFolder) + shown(input.relativeFolder));
  line(scopeLine(input));
  // Uppercased before escaping: the other way round, letters that belong to an escape could be
  // changed too.
  line(str(T::verificationMode) + shown(asciiUppercase(input.verification)));
  line(str(T::copiedCopies) + number(counts.copied) + str(T::skippedAfterCheck) + number(counts.skipped) +
       str(T::skippedAsConflict) + number(counts.conflicts));
  // With 4 records and 3 verified this reads 3 / 4; skipped and conflicting rows stay in the
  // total.
  line(str(T::contentVerifiedCopies) + number(counts.verified) + " / " + number(rows));
  // The two numbers fall back separately, each to its own text, when the planned number or the
  // missing count is not known.
  line(str(T::expectedCopies) + (input.expectedFileCopies ? number(*input.expectedFileCopies) : str(T::notProvided)) +
       str(T::uncompletedCopies) + (counts.missing ? number(*counts.missing) : str(T::unknown)));
  if (input.error) line(str(T::error) + shown(*input.error));
  line(str(T::checksumNote));
  line(str(T::mhlNote));
  line(str(T::mhlCoverage) + number(counts.mhlIncluded) + " / " + number(rows) + str(T::mhlCoverageTail));
  line(empty);
  line(str(T::fileDetails));
  std::int64_t n = 0;
  // Each row takes exactly five lines, the last one empty. The number counts from 1 in record
  // order.
  for (const auto& row : input.records) {
    line(number(++n) + ". " + shown(row.action) + " · " + number(row.bytes) + " bytes · " + str(verdict(input, row)));
    line(str(T::rowSource) + shown(row.source));
    line(str(T::rowDestination) + shown(row.destination));
    line(shown(asciiUppercase(row.algorithm)) + str(T::fullWidthColon) +
         (row.computedHash ? shown(*row.computedHash) : str(T::noContentHash)));
    line(empty);
  }
  // A second pass puts the relay entries after all file details. The heading appears with the
  // first row that has a readSource and not at all without one. Three rows with one relayed give
  // 15 detail lines, then the heading and 4 relay lines.
  bool relayed = false;
  for (const auto& row : input.records) {
    if (!row.readSource) continue;
    if (!relayed) line(str(T::relayHeading));
    relayed = true;
    line(str(T::relayOriginalSource) + shown(row.source));
    line(str(T::relayActuallyRead) + shown(*row.readSource));
    line(str(T::relayBackupTarget) + shown(row.destination));
    line(empty);
  }
  // Repeats the identifier and the row total as the last line, so a text that was cut short lacks
  // it.
  line(str(T::reportEnd) + shown(input.id) + str(T::reportEndTotal) + number(rows) + str(T::reportEndTail));
}

std::vector<std::string> reportLines(const ReportInput& input, const ReportLineCounts& counts) {
  std::vector<std::string> lines;
  emitReportLines(input, counts, [&lines](const std::string& text) { lines.push_back(text); });
  return lines;
}

std::string reportText(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& line : lines) {
    // The line feed follows each line, the last included; an empty list gives an empty string.
    out += line;
    out += "\n";
  }
  return out;
}

}  // namespace Quillmere
