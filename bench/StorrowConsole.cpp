// storrow-console: a developer's command line over the copy engine, for benchmarks, crash runs
// and poking at the engine by hand. Not part of the product (which has no command line).
//
//   storrow-console checksum MODE FILE          the engine's checksum text of FILE
//   storrow-console scan [--media-only] SOURCE  category, size and relative path per file
//   storrow-console run CONFIG.json             one job; records and the report as JSON lines
//
// Exit status: 0 success, 1 a StorrowError (its text on standard error), 2 bad arguments.
#include <pthread.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "StorrowCore/CopyJson.h"
#include "StorrowCore/StorrowEngine.h"

using namespace StorrowCore;

namespace {

int usage() {
  std::cerr << "usage: storrow-console checksum MODE FILE\n"
               "       storrow-console scan [--media-only] SOURCE\n"
               "       storrow-console run CONFIG.json\n";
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

int run(const std::vector<std::string>& args) {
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
  std::string lastPhase;
  auto onRecord = [](const CopyRecord& record) {
    std::cout << toJson(record).dump(-1, ' ', false, Json::error_handler_t::replace) << '\n' << std::flush;
  };
  auto onProgress = [&](const CopyProgress& progress) {
    // At most ten lines a second, but never drop the change to a new phase.
    auto now = std::chrono::steady_clock::now();
    if (progress.phase == lastPhase && now - lastPhaseLine < std::chrono::milliseconds(100)) return;
    lastPhase = progress.phase;
    lastPhaseLine = now;
    std::fprintf(stderr, "%s\t%lld/%lld\t%.3f\n", progress.phase.c_str(),
                 static_cast<long long>(progress.completedFiles), static_cast<long long>(progress.totalFiles),
                 progress.fraction());
  };
  CopyReport report = StorrowEngine::run(configuration, control, onRecord, onProgress);
  std::cout << toJson(report).dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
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
  } catch (const StorrowError& error) {
    std::cerr << error.errorDescription() << '\n';
    return 1;
  } catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
    return 1;
  }
  return usage();
}
