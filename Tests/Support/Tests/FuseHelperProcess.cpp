#include "FuseHelperProcess.h"

#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "FuseMount.h"
#include "TempDir.h"

extern char** environ;

namespace TestSupport {

namespace {

// Written whole or not at all, so that a waiting parent never reads half a path.
void publish(const std::filesystem::path& file, const std::string& content) {
  writeFile(file.string() + ".part", content);
  std::filesystem::rename(file.string() + ".part", file);
}

// serve BACKING READY: mounts BACKING, publishes the mount's path, unmounts on SIGTERM.
int serve(const std::filesystem::path& backing, const std::filesystem::path& ready) {
  sigset_t term;
  sigemptyset(&term);
  sigaddset(&term, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &term, nullptr);  // before the server threads, which inherit it
  FuseMount mount(backing);
  publish(ready, mount.path());
  int signal;
  sigwait(&term, &signal);
  return 0;
}

// victim BACKING READY GO: mounts BACKING, publishes the mount's path, and once GO exists looks a
// file up through its own mount, which waits for as long as BACKING does not answer.
int victim(const std::filesystem::path& backing, const std::filesystem::path& ready, const std::filesystem::path& go) {
  FuseMount mount(backing);
  publish(ready, mount.path());
  while (access(go.c_str(), F_OK) != 0) usleep(10000);
  struct stat st;
  return stat((mount / "x").c_str(), &st) == 0 ? 0 : 1;
}

}  // namespace

int runFuseHelperRole(int argc, char** argv) {
  const char* role = std::getenv(kFuseRoleVariable);
  if (role == nullptr) return -1;
  // A helper must not outlive the test that started it.
  const pid_t parent = getppid();
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != parent) return 1;
  if (std::strcmp(role, "serve") == 0 && argc == 3) return serve(argv[1], argv[2]);
  if (std::strcmp(role, "victim") == 0 && argc == 4) return victim(argv[1], argv[2], argv[3]);
  return 2;
}

pid_t spawnFuseHelper(const std::string& role, const std::vector<std::string>& arguments) {
  std::vector<std::string> environment;
  for (char** variable = environ; *variable != nullptr; ++variable) environment.emplace_back(*variable);
  environment.push_back(std::string(kFuseRoleVariable) + "=" + role);
  std::vector<char*> envp;
  envp.reserve(environment.size() + 1);
  for (std::string& variable : environment) envp.push_back(variable.data());
  envp.push_back(nullptr);
  std::string self = std::filesystem::read_symlink("/proc/self/exe");
  std::vector<std::string> args = {self};
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (std::string& argument : args) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t pid;
  if (const int error = posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv.data(), envp.data()))
    throw std::runtime_error(std::string("cannot start a helper: ") + std::strerror(error));
  return pid;
}

}  // namespace TestSupport
