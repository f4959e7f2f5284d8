// storrow-console: a developer's command line over the copy engine, for benchmarks, crash runs
// and poking at the engine by hand. Not part of the product (which has no command line).
//
//   storrow-console checksum MODE FILE          the engine's checksum text of FILE
//   storrow-console scan [--media-only] SOURCE  category, size and relative path per file
//   storrow-console run CONFIG.json [--reports DIR]
//                                               one job; records and the report as JSON lines,
//                                               and with --reports its report set in DIR
//   storrow-console devices SOURCE              the devices that wrote SOURCE
//
// Exit status: 0 success, 1 a StorrowError (its text on standard error), 2 bad arguments.
#include <malloc.h>
#include <pthread.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "QuillmereDevices/DeviceDetector.h"
#include "QuillmereDevices/MetadataLibraries.h"
#include "Reports/ReportExporter.h"
#include "Reports/ReportInputBuilder.h"
#include "StorrowCore/CopyJson.h"
#include "StorrowCore/DeliveredRecords.h"
#include "StorrowCore/FileUrl.h"
#include "StorrowCore/StorrowEngine.h"
#include "StorrowCore/Uuid.h"

using namespace StorrowCore;

namespace {

int usage() {
  std::cerr << "usage: storrow-console checksum MODE FILE\n"
               "       storrow-console scan [--media-only] SOURCE\n"
               "       storrow-console run CONFIG.json [--reports DIR]\n"
               "       storrow-console devices SOURCE\n";
  return 2;
}

std::filesystem::path absolute(const std::string& argument) {
  return std::filesystem::absolute(argument).lexically_normal();
}

int checksum(const std::vector<std::string>& args) {
  if (args.size() != 2) return usage();
  auto mode = verificationModeFromRaw(args[0]);
  if (!mode || *mode == VerificationMode::quick) return usage();
  CopyControl control;
  std::cout << StorrowEngine::checksum(absolute(args[1]), *mode, control) << '\n';
  return 0;
}

int scan(const std::vector<std::string>& args) {
  bool mediaOnly = false;
  std::string source;
  for (const auto& arg : args) {
    if (arg == "--media-only") {
      mediaOnly = true;
    } else if (source.empty()) {
      source = arg;
    } else {
      return usage();
    }
  }
  if (source.empty()) return usage();
  CopyControl control;
  ScanResult result = StorrowEngine::scan(absolute(source), mediaOnly, std::nullopt, control);
  for (const auto& file : result.files)
    std::cout << rawValue(file.category) << '\t' << file.size << '\t' << file.relativePath << '\n';
  return 0;
}

// SIGINT cancels the job. The signal is blocked in every thread and taken by one waiting
// thread, so the cancel runs as ordinary code and not inside a signal handler.
class InterruptCancels {
 public:
  explicit InterruptCancels(CopyControl& control) {
    sigemptyset(&signals_);
    sigaddset(&signals_, SIGINT);
    sigaddset(&signals_, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &signals_, nullptr);
    waiter_ = std::thread([this, &control] {
      int received = 0;
      while (sigwait(&signals_, &received) == 0) {
        if (received == SIGINT) control.cancel();
        if (received == SIGUSR1) return;  // the job is over
      }
    });
  }
  ~InterruptCancels() {
    pthread_kill(waiter_.native_handle(), SIGUSR1);
    waiter_.join();
  }

 private:
  sigset_t signals_{};
  std::thread waiter_;
};

// Writes the job's report set the way the job runner does, from the same ReportInput builder.
// The records are the console's own, every one delivered, in order; the engine's report holds
// none.
void writeReports(const std::filesystem::path& directory, const CopyConfiguration& configuration, Date workerStart,
                  DeliveredRecords&& records, std::optional<std::int64_t> expectedFileCopies,
                  std::variant<CopyReport, Quillmere::RunFailure> ending) {
  Quillmere::ReportRun run = Quillmere::reportRunOf(configuration, newUuidText(), workerStart);
  run.expectedFileCopies = expectedFileCopies;
  run.ending = std::move(ending);
  const Quillmere::ReportInput input = Quillmere::makeReportInput(run, std::move(records));
  // What the engine's run and the records freed, the allocator would otherwise keep while the
  // report set, its PDF fonts among it, adds to the resident size.
  malloc_trim(0);
  Quillmere::ReportExporter::write(input, directory);
  std::cerr << "reports: " << (directory / input.id).string() << '\n';
}

// The report as one JSON line, the bytes toJson(report).dump() gives, without building the
// document of every record at once: a card of many files would hold it twice, as a tree and
// as its text.
// `records` are the report's, which it left to the console.
void printReport(const CopyReport& report, const DeliveredRecords& records) {
  const auto text = [](const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); };
  CopyReport withoutRecords;
  withoutRecords.id = report.id;
  withoutRecords.startedAt = report.startedAt;
  withoutRecords.finishedAt = report.finishedAt;
  withoutRecords.configuration = report.configuration;
  withoutRecords.status = report.status;
  const std::string outline = text(toJson(withoutRecords));
  // The last match: only the configuration (a key before "records") holds free text.
  const std::string emptyRecords = "\"records\":[]";
  const std::size_t at = outline.rfind(emptyRecords);
  std::cout << outline.substr(0, at) << "\"records\":[";
  records.forEach(
      [&](std::size_t i, const CopyRecord& record) { std::cout << (i == 0 ? "" : ",") << text(toJson(record)); });
  std::cout << ']' << outline.substr(at + emptyRecords.size()) << '\n';
}

int run(const std::vector<std::string>& allArgs) {
  std::vector<std::string> args;
  std::optional<std::filesystem::path> reports;
  for (std::size_t i = 0; i < allArgs.size(); ++i) {
    if (allArgs[i] == "--reports") {
      if (++i == allArgs.size()) return usage();
      reports = absolute(allArgs[i]);
    } else {
      args.push_back(allArgs[i]);
    }
  }
  if (args.size() != 1) return usage();
  std::ifstream in(args[0], std::ios::binary);
  if (!in) {
    std::cerr << args[0] << ": cannot read\n";
    return 2;
  }
  std::stringstream text;
  text << in.rdbuf();
  CopyConfiguration configuration;
  try {
    configuration = copyConfigurationFromJson(json::parse(text.str()));
  } catch (const JsonDecodeError& error) {
    std::cerr << args[0] << ": " << error.what() << '\n';
    return 2;
  }

  CopyControl control;
  InterruptCancels interrupts(control);
  auto lastPhaseLine = std::chrono::steady_clock::time_point{};
  // Phases printed so far. A copy alternates between a few phases on every file, so a line per
  // change would be a line per snapshot: only a phase never printed before goes out at once.
  std::set<std::string> printedPhases;
  // Every record delivered, compactly: the engine's report leaves them to the console, which
  // prints them and makes its report set from them (also of a run that throws).
  DeliveredRecords records;
  // The total of the last progress snapshot; none while no progress arrived (a job that fails
  // before its first snapshot has no planned count, not a count of 0).
  std::optional<std::int64_t> expectedFileCopies;
  const Date workerStart = std::chrono::system_clock::now();
  // Record lines go out in batches, at least every tenth of a second and at the end: a write
  // per record was a system call per copy, beside the copy's own. A reader of the stream
  // still gets each line whole.
  auto lastRecordFlush = std::chrono::steady_clock::now();
  auto onRecord = [&records, &lastRecordFlush](const CopyRecord& record) {
    records.add(record);
    std::cout << toJson(record).dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
    if (const auto now = std::chrono::steady_clock::now(); now - lastRecordFlush >= std::chrono::milliseconds(100)) {
      std::cout.flush();
      lastRecordFlush = now;
    }
  };
  auto onProgress = [&](const CopyProgress& progress) {
    expectedFileCopies = progress.totalFiles;
    // At most ten lines a second, but never drop the first line of a phase.
    auto now = std::chrono::steady_clock::now();
    const bool firstOfPhase = printedPhases.insert(progress.phase).second;
    if (!firstOfPhase && now - lastPhaseLine < std::chrono::milliseconds(100)) return;
    lastPhaseLine = now;
    std::fprintf(stderr, "%s\t%lld/%lld\t%.3f\n", progress.phase.c_str(),
                 static_cast<long long>(progress.completedFiles), static_cast<long long>(progress.totalFiles),
                 progress.fraction());
  };
  CopyReport report;
  try {
    report = StorrowEngine::run(configuration, control, onRecord, onProgress, StorrowEngine::Records::leftToCaller);
  } catch (const std::exception& error) {
    if (reports)
      writeReports(*reports, configuration, workerStart, std::move(records), expectedFileCopies,
                   Quillmere::RunFailure::fromError(error, std::chrono::system_clock::now()));
    throw;
  }
  printReport(report, records);
  if (reports)
    writeReports(*reports, configuration, workerStart, std::move(records), expectedFileCopies, std::move(report));
  return 0;
}

int devices(const std::vector<std::string>& args) {
  if (args.size() != 1) return usage();
  Quillmere::initializeMetadataLibraries();
  const std::filesystem::path source = absolute(args[0]);
  CopyControl control;
  ScanResult scanned = StorrowEngine::scan(source, false, std::nullopt, control);
  std::vector<std::string> paths;
  for (const auto& file : scanned.files) paths.push_back(file.relativePath);
  auto recognition = Quillmere::DeviceDetector::detect(source, paths, std::stop_token{});
  std::cout << recognition.title() << '\n' << recognition.folderDevice() << '\n' << recognition.detail() << '\n';
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  std::string command = argv[1];
  std::vector<std::string> args(argv + 2, argv + argc);
  try {
    if (command == "checksum") return checksum(args);
    if (command == "scan") return scan(args);
    if (command == "run") return run(args);
    if (command == "devices") return devices(args);
  } catch (const StorrowError& error) {
    std::cerr << error.errorDescription() << '\n';
    return 1;
  } catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
    return 1;
  }
  return usage();
}
