// bench-checksum: the engine's file checksum alone, without the console's start-up (its media
// libraries take a large part of a second to load), for bench/blake3-vs-b3sum.
//
//   bench-checksum MODE FILE [PASSES]
//
// Prints the checksum text, then one line per pass with the seconds that
// StorrowEngine::checksum took, timed inside the process.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "StorrowCore/StorrowEngine.h"

using namespace StorrowCore;

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::cerr << "usage: bench-checksum MODE FILE [PASSES]\n";
    return 2;
  }
  const auto mode = verificationModeFromRaw(argv[1]);
  if (!mode || *mode == VerificationMode::quick) {
    std::cerr << "bench-checksum: no content hash mode " << argv[1] << '\n';
    return 2;
  }
  const int passes = argc == 4 ? std::atoi(argv[3]) : 1;
  const std::filesystem::path file = std::filesystem::absolute(argv[2]);
  std::string text;
  try {
    for (int pass = 0; pass < passes; ++pass) {
      CopyControl control;
      const auto start = std::chrono::steady_clock::now();
      text = StorrowEngine::checksum(file, *mode, control);
      const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
      std::fprintf(stderr, "pass %d: %.4f s\n", pass + 1, took.count());
    }
  } catch (const std::exception& error) {
    std::cerr << "bench-checksum: " << error.what() << '\n';
    return 1;
  }
  std::cout << text << '\n';
  return 0;
}
