// Times one whole copy job through the engine: pipeline-bench SOURCE DESTINATION [quick].
// Whole-folder scope, SHA-256 unless "quick"; prints the seconds and the bytes copied.
// Compare with bench/pipeline-vs-cp.sh, which runs cp and sha256sum over the same reads and
// writes.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "StorrowCore/StorrowEngine.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s SOURCE DESTINATION [quick]\n", argv[0]);
    return 2;
  }
  StorrowCore::CopyConfiguration configuration;
  configuration.source = std::filesystem::canonical(argv[1]);
  configuration.destinations = {std::filesystem::canonical(argv[2])};
  configuration.verify = argc > 3 && std::strcmp(argv[3], "quick") == 0 ? StorrowCore::VerificationMode::quick
                                                                         : StorrowCore::VerificationMode::sha256;
  StorrowCore::CopyControl control;
  std::int64_t copied = 0;
  const auto start = std::chrono::steady_clock::now();
  try {
    StorrowCore::StorrowEngine::run(configuration, control, [](const StorrowCore::CopyRecord&) {},
                                    [&](const StorrowCore::CopyProgress& progress) { copied = progress.copiedBytes; });
  } catch (const StorrowCore::StorrowError& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  std::printf("engine: %.2f s for %lld bytes\n", elapsed.count(), static_cast<long long>(copied));
  return 0;
}
