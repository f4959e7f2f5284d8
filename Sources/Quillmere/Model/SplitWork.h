// A long piece of work over the indexes [0, count) split into a few contiguous parts, each on
// its own thread (this thread takes the first). For work whose parts touch disjoint data.
#pragma once

#include <algorithm>
#include <cstddef>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace Quillmere {

// Calls work(begin, end) for every part and returns once all are done; the first part's
// failure in index order is thrown then. `perPart` is the least count worth a thread.
template <typename Work>
void splitWork(std::size_t count, std::size_t perPart, const Work& work) {
  const std::size_t parts = std::clamp<std::size_t>(count / std::max<std::size_t>(perPart, 1), 1,
                                                    std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 4));
  std::vector<std::exception_ptr> failures(parts);
  auto run = [&](std::size_t part) {
    try {
      work(count * part / parts, count * (part + 1) / parts);
    } catch (...) {
      failures[part] = std::current_exception();
    }
  };
  std::vector<std::thread> threads;
  threads.reserve(parts);
  for (std::size_t part = 1; part < parts; ++part) {
    try {
      threads.emplace_back(run, part);
    } catch (const std::system_error&) {
      run(part);  // no thread to be had: this one does that part as well
    }
  }
  run(0);
  for (auto& thread : threads) thread.join();
  for (const auto& failure : failures)
    if (failure) std::rethrow_exception(failure);
}

}  // namespace Quillmere
