/*
 * Builds a report job by arithmetic on the row index, with no clock or random source. One loop
 * picks each row's folder, destination, action and algorithm by remainders with different
 * divisors, so the special cases meet in varying combinations. The hash is filled in after the
 * action and algorithm, which decide whether it exists and how long it is.
 */
#include "SyntheticReportJob.h"

#include <array>
#include <string_view>

namespace ReportTests {
namespace {

using Quillmere::ReportFileInput;
using Quillmere::ReportInput;

// The space after \xfe must stay: a hex escape takes every hex digit that follows, and would
// swallow the b of "bytes".
constexpr std::array<std::string_view, 10> kFolders = {
    "DCIM/100CANON",
    "时间 lapse/序列 ①",
    "say \"hi\" \\ back",
    "line\nfeed\rreturn",
    "tab\there",
    "bidi\u202Eevil\u2066",
    "sep\u2028line\u2029para",
    "bad \xff\xfe bytes",
    "emoji 🎞️ 🎬",
    "a very long folder name that goes on and on so that the PDF has to wrap it onto a second "
    "line, and then some more words, 很长的文件夹名称也需要换行才能显示完整的内容"};

std::string digest(std::size_t length, std::size_t seed) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string out(length, '0');
  std::size_t state = seed * 2654435761u + 7;
  for (auto& c : out) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    // The low bits of such a generator repeat after a few steps, so the digit is taken from bits
    // 33 to 36.
    c = digits[(state >> 33) & 0xF];
  }
  return out;
}

std::size_t digestLength(const std::string& algorithm) {
  if (algorithm == "md5") return 32;
  if (algorithm == "xxh64") return 16;
  return 64;
}

}  // namespace

ReportInput syntheticJob(std::size_t count, const std::string& algorithm) {
  static constexpr std::array<const char*, 4> kMixed = {"sha256", "md5", "xxh64", "blake3"};
  ReportInput input;
  input.id = "9A8B7C6D-5E4F-4A3B-8C2D-1E0F9A8B7C6D";
  input.startedAt = StorrowCore::Date{} + std::chrono::seconds(1'767'225'600);
  input.finishedAt = input.startedAt + std::chrono::seconds(3'725) + std::chrono::milliseconds(400);
  input.source = "/media/crew/TIMELAPSE \"A\"";
  input.destinations = {"/srv/archive/客户 项目", "/srv/backup/tab\there"};
  input.relativeFolder = "2026.01.01/Time\\lapse";
  input.mediaOnly = true;
  input.categorize = true;
  input.verification = algorithm == "mixed" ? "sha256" : algorithm;
  input.records.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::string folder(kFolders[i % kFolders.size()]);
    const std::string name = "IMG_" + std::to_string(100000 + i) + (i % 3 ? ".JPG" : ".CR3");
    ReportFileInput row;
    row.source = input.source + "/" + folder + "/" + name;
    row.destination = input.destinations[i % 2] + "/" + input.relativeFolder + "/" + folder + "/" + name;
    row.bytes = static_cast<std::int64_t>(1024 + (i * 7919) % 65536);
    // The conflict test wins where both match, as in row 124 (124 % 17 = 5, 124 % 11 = 3).
    row.action = i % 17 == 5 ? "skipped-conflict" : (i % 11 == 3 ? "skipped" : "copied");
    row.algorithm = algorithm == "mixed" ? kMixed[(i / 2) % kMixed.size()] : algorithm;
    // Neighbouring rows share a seed: 6 and 7 both use 3, so their hashes are equal.
    if (row.action != "skipped-conflict" && i % 23 != 9) row.computedHash = digest(digestLength(row.algorithm), i / 2);
    // Only odd rows, which go to the second destination, can be read back from the first: rows 1,
    // 11, 21 and so on.
    if (i % 2 == 1 && i % 5 == 1) row.readSource = input.destinations[0] + "/" + folder + "/" + name;
    input.records.push_back(std::move(row));
  }
  input.status = "completed";
  input.expectedFileCopies = static_cast<std::int64_t>(count + count / 1000);
  return input;
}

}  // namespace ReportTests
