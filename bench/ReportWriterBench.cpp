// bench-report-writer: the report writer over a made-up job of N rows (the report tests'
// synthetic job: awkward names, mixed actions, relayed rows), and what each file of the set
// cost. Run by hand:
//
//   bench-report-writer N REPORTS-FOLDER [ALGORITHM [COPIES]]
//
// COPIES (1 unless given) makes the rows copies of card files in groups of that many, one per
// destination and next to each other, as a job with that many destinations records them: the
// rows of a group name the first one's source, algorithm and hash (their report lines repeat).
//
// Writes REPORTS-FOLDER/<job id>/ and prints, per file in the order the writer writes them, the
// time since the previous file was finished (read from the files' modification times, so the
// writer is measured as it is, without hooks), the whole write, and the peak resident size of
// the process before and after the write (the records alone, then the writer on top of them),
// and the processor time of the write over all of its threads (the PDF is laid out on threads
// of its own while the calling thread draws it: on free cores the whole set takes less than
// its processor time). Then, as a job runner or the console would make the same input from the
// engine's records, the building of the input from N records (Quillmere::makeReportInput of a
// run that is done with its records) and the peak resident size after it.
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "Reports/ReportExporter.h"
#include "Reports/ReportInputBuilder.h"
#include "SyntheticReportJob.h"

namespace {

// VmHWM (peak) of this process in KiB, from /proc/self/status.
long peakResidentKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

double modifiedAtSeconds(const std::filesystem::path& path) {
  struct stat status;
  if (::stat(path.c_str(), &status) != 0) return 0;
  return static_cast<double>(status.st_mtim.tv_sec) + static_cast<double>(status.st_mtim.tv_nsec) * 1e-9;
}

// User and system time of every thread of this process so far.
double processorSeconds() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The engine's record of each row of `input` (the rows' action and algorithm texts are the
// enumerations' raw values), for the building of the input from records.
std::vector<StorrowCore::CopyRecord> recordsOf(const Quillmere::ReportInput& input) {
  std::vector<StorrowCore::CopyRecord> records;
  records.reserve(input.records.size());
  for (const auto& row : input.records) {
    StorrowCore::CopyRecord& record = records.emplace_back();
    record.source = row.source;
    record.destination = row.destination;
    record.bytes = row.bytes;
    record.action = StorrowCore::copyActionFromRaw(row.action).value_or(StorrowCore::CopyAction::copied);
    record.checksumAlgorithm = StorrowCore::verificationModeFromRaw(row.algorithm);
    record.checksum = row.computedHash;
    record.readSource = row.readSource;
  }
  return records;
}

// `input` with its rows in groups of `copies` that name the first row's source, algorithm and
// hash.
Quillmere::ReportInput copiesOfCardFiles(Quillmere::ReportInput input, std::size_t copies) {
  for (std::size_t i = 0; i < input.records.size(); ++i) {
    if (i % copies == 0) continue;
    const auto& first = input.records[i - i % copies];
    input.records[i].source = first.source;
    input.records[i].algorithm = first.algorithm;
    input.records[i].computedHash = first.computedHash;
  }
  return input;
}

double nowSeconds() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s N REPORTS-FOLDER [ALGORITHM [COPIES]]\n", argv[0]);
    return 2;
  }
  const std::size_t count = std::stoul(argv[1]);
  const std::filesystem::path folder = argv[2];
  const std::string algorithm = argc > 3 ? argv[3] : "sha256";
  const std::size_t copies = argc > 4 ? std::max<std::size_t>(1, std::stoul(argv[4])) : 1;

  const Quillmere::ReportInput input = copiesOfCardFiles(ReportTests::syntheticJob(count, algorithm), copies);
  const long recordsKiB = peakResidentKiB();
  const double start = nowSeconds();
  const double processorStart = processorSeconds();
  const auto monotonicStart = std::chrono::steady_clock::now();
  const Quillmere::ReportArtifacts artifacts = Quillmere::ReportExporter::write(input, folder);
  const double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - monotonicStart).count();

  std::vector<std::filesystem::path> files = {artifacts.json, artifacts.txt, artifacts.checksums, artifacts.log};
  if (artifacts.mhl) files.push_back(*artifacts.mhl);
  files.push_back(artifacts.pdf);
  std::printf("rows %zu\n", count);
  double previous = start;
  for (const auto& file : files) {
    const double at = modifiedAtSeconds(file);
    std::printf("%-18s %9.3f s %12jd bytes\n", file.filename().c_str(), at - previous,
                static_cast<std::intmax_t>(std::filesystem::file_size(file)));
    previous = at;
  }
  std::printf("%-18s %9.3f s\n", "whole set", total);
  std::printf("%-18s %9.3f s\n", "processor time", processorSeconds() - processorStart);
  std::printf("peak RSS records   %9ld KiB\n", recordsKiB);
  std::printf("peak RSS written   %9ld KiB\n", peakResidentKiB());

  Quillmere::ReportRun run;
  run.historyID = input.id;
  run.deliveredRecords = recordsOf(input);
  run.ending = Quillmere::RunFailure{input.finishedAt, false, "bench"};
  const auto builderStart = std::chrono::steady_clock::now();
  const Quillmere::ReportInput built = Quillmere::makeReportInput(std::move(run));
  const double building = std::chrono::duration<double>(std::chrono::steady_clock::now() - builderStart).count();
  std::printf("%-18s %9.3f s %12zu rows\n", "report input", building, built.records.size());
  std::printf("peak RSS input     %9ld KiB\n", peakResidentKiB());
  return 0;
}
