// What every fuzz target shares: a property check that stops the run with a message libFuzzer
// keeps beside the crashing input, and the relative-path property the naming and layout rules
// promise. Each fuzz process is single-threaded; nothing here is shared between processes.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace fuzz {

// Aborts (a crash to libFuzzer) when a promised property does not hold. Not assert(): the
// fuzz build keeps NDEBUG and the check must stay.
inline void require(bool holds, const char* property, std::string_view detail = {}) {
  if (holds) return;
  std::fprintf(stderr, "property violated: %s\n  value: \"%.*s\"\n", property, static_cast<int>(detail.size()),
               detail.data());
  std::abort();
}

// A path below a job folder: not empty, not absolute, no NUL, and every "/"-separated
// component (empty ones included) is neither empty, "." nor "..". ("\" is an ordinary
// character of a file name here; the templates refuse it on top, see their target.)
inline bool isRelativePathInside(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\0') != std::string_view::npos) return false;
  for (std::size_t start = 0; start <= path.size();) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view component = path.substr(start, end - start);
    if (component.empty() || component == "." || component == "..") return false;
    start = end + 1;
  }
  return true;
}

}  // namespace fuzz
