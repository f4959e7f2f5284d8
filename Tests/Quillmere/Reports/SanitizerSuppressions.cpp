// Leaks inside the system's cairo and fontconfig that no caller can free, hidden from the leak
// checker of the sanitizer build: cairo 1.16 loses a few hundred bytes in every PDF's
// cairo_surface_finish (its font subsetting), and fontconfig keeps its loaded configuration
// for the process.
//
// The sanitizer's fast unwinder stops inside those libraries (they keep no frame pointers), so
// a suppression sees only the first frame above the allocator, and the rules name the two
// libraries. That would also hide a cairo object our own code forgets to destroy; the report
// tests therefore run once more with TARNWICK_FULL_LEAK_STACKS set (see CMakeLists.txt): the
// unwinder then follows the libraries' own frames, the rules name the library functions that
// leak, and a forgotten surface or layout shows. Every other run keeps the fast unwinder:
// the full one makes each allocation several times slower.
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstddef>

namespace {
// The sanitizer asks for its options before the C library has set up its environment and
// before its own shadow memory and wrappers work, so the variable is looked up in the kernel's
// copy of the environment, by system calls and plain loops, in code the sanitizer leaves alone.
char environment[65536];

__attribute__((no_sanitize("address", "undefined"))) bool fullStacks() {
  const long fd = ::syscall(SYS_openat, AT_FDCWD, "/proc/self/environ", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  std::size_t size = 0;
  for (long n;
       size < sizeof environment && (n = ::syscall(SYS_read, fd, environment + size, sizeof environment - size)) > 0;)
    size += static_cast<std::size_t>(n);
  ::syscall(SYS_close, fd);
  constexpr char name[] = "TARNWICK_FULL_LEAK_STACKS=";
  for (std::size_t at = 0; at < size;) {
    std::size_t matched = 0;
    while (matched < sizeof name - 1 && at + matched < size && environment[at + matched] == name[matched]) ++matched;
    if (matched == sizeof name - 1) return true;
    while (at < size && environment[at] != '\0') ++at;
    ++at;
  }
  return false;
}
}  // namespace

// NOLINTNEXTLINE(bugprone-reserved-identifier): the name the sanitizer runtime looks up.
extern "C" __attribute__((no_sanitize("address", "undefined"))) const char* __asan_default_options() {
  return fullStacks() ? "fast_unwind_on_malloc=0" : "";
}

// NOLINTNEXTLINE(bugprone-reserved-identifier): the name the sanitizer runtime looks up.
extern "C" const char* __lsan_default_suppressions() {
  return fullStacks() ? "leak:cairo_surface_finish\n"
                        "leak:FcInitLoadConfigAndFonts\n"
                      : "leak:libcairo.so\n"
                        "leak:libfontconfig.so\n";
}
