/*
 * Starts a program with fork and execvp, collects its output through one pipe and then waits for
 * it to end. toolDigest builds on this, feeding the file through standard input and cutting the
 * digest out of the output.
 */
#include "CommandRunner.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace ReportTests {

CommandResult runCommand(const std::vector<std::string>& arguments, const std::optional<std::filesystem::path>& input) {
  int pipeFds[2];
  // O_CLOEXEC closes both pipe ends in the started program; the copies dup2 makes at 1 and 2 do
  // not inherit the flag and stay open.
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const std::string inputPath = input ? input->string() : "/dev/null";

  pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    int in = ::open(inputPath.c_str(), O_RDONLY);
    if (in < 0 || ::dup2(in, 0) < 0 || ::dup2(pipeFds[1], 1) < 0 || ::dup2(pipeFds[1], 2) < 0) ::_exit(127);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(pipeFds[1]);
  CommandResult result;
  char buffer[4096];
  for (;;) {
    // Returns 0 once no write end is left open, which is why the parent had to close its own
    // first.
    ssize_t got = ::read(pipeFds[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    result.output.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(pipeFds[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // A program ended by a signal has no exit code and gives -1.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

std::string toolDigest(const std::string& tool, const std::filesystem::path& file) {
  std::vector<std::string> arguments{tool};
  if (tool == "xxhsum") arguments.push_back("-H1");  // XXH64
  CommandResult result = runCommand(arguments, file);
  if (result.exitCode != 0) throw std::runtime_error(tool + " failed: " + result.output);
  return result.output.substr(0, result.output.find(' '));
}

}  // namespace ReportTests
