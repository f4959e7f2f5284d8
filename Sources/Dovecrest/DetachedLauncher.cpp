#include "DetachedLauncher.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace Dovecrest {
namespace {

std::string failure(const std::filesystem::path& program, int error) {
  const char* text = ::strerrordesc_np(error);
  return program.string() + "：" + (text ? text : ("error " + std::to_string(error)));
}

// What follows runs between fork and exec: async-signal-safe calls only.

void closeDescriptorsFrom(int first, int last, int limit) {
  if (first > last) return;
  if (::syscall(SYS_close_range, static_cast<unsigned>(first), static_cast<unsigned>(last), 0u) == 0) return;
  for (int fd = first; fd <= last && fd < limit; ++fd) ::close(fd);
}

[[noreturn]] void report(int errorPipe, int error) {
  while (::write(errorPipe, &error, sizeof error) < 0 && errno == EINTR) {
  }
  ::_exit(127);
}

[[noreturn]] void execProgram(const char* path, char* const argv[], int errorPipe, int limit) {
  // Signal handlers are reset by exec; ignored signals and the blocked mask would be inherited.
  struct sigaction defaults {};
  defaults.sa_handler = SIG_DFL;
  for (int number = 1; number < NSIG; ++number) ::sigaction(number, &defaults, nullptr);
  sigset_t none;
  ::sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);

  int devNull = ::open("/dev/null", O_RDONLY);
  if (devNull < 0) report(errorPipe, errno);
  if (devNull != STDIN_FILENO) {
    if (::dup2(devNull, STDIN_FILENO) < 0) report(errorPipe, errno);
    ::close(devNull);
  }
  // Everything but the standard descriptors and the error pipe (closed by the exec itself).
  closeDescriptorsFrom(3, errorPipe - 1, limit);
  closeDescriptorsFrom(errorPipe + 1, ~0u >> 1, limit);
  ::execve(path, argv, environ);
  report(errorPipe, errno);
}

}  // namespace

std::optional<std::string> startDetached(const std::filesystem::path& program) {
  if (!program.is_absolute()) return failure(program, ENOENT);
  // Everything the children need is made before the fork.
  std::string path = program.string();
  char* const argv[] = {path.data(), nullptr};
  rlimit files{};
  int limit =
      ::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < 65536 ? static_cast<int>(files.rlim_cur) : 65536;

  int errorPipe[2];
  if (::pipe2(errorPipe, O_CLOEXEC) != 0) return failure(program, errno);
  pid_t middle = ::fork();
  if (middle < 0) {
    int error = errno;
    ::close(errorPipe[0]);
    ::close(errorPipe[1]);
    return failure(program, error);
  }
  if (middle == 0) {
    ::close(errorPipe[0]);
    if (::setsid() < 0) report(errorPipe[1], errno);
    pid_t child = ::fork();
    if (child < 0) report(errorPipe[1], errno);
    if (child == 0) execProgram(path.c_str(), argv, errorPipe[1], limit);
    ::_exit(0);
  }
  ::close(errorPipe[1]);
  int status = 0;
  while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
  }
  // The pipe closes without a word when the exec succeeds; otherwise it carries the errno.
  int error = 0;
  ssize_t got = 0;
  do {
    got = ::read(errorPipe[0], &error, sizeof error);
  } while (got < 0 && errno == EINTR);
  ::close(errorPipe[0]);
  if (got == static_cast<ssize_t>(sizeof error)) return failure(program, error);
  if (got != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return failure(program, ECHILD);
  return std::nullopt;
}

}  // namespace Dovecrest
