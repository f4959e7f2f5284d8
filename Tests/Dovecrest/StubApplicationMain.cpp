// A stand-in for the application: each start appends one line to "<own executable>.launches"
// saying how it was started (its arguments, session, parent, open descriptors and standard
// input), then ends.
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <string>

namespace {

std::string link(const std::string& path) {
  char buffer[PATH_MAX];
  ssize_t got = ::readlink(path.c_str(), buffer, sizeof buffer);
  return got < 0 ? std::string("?") : std::string(buffer, static_cast<std::size_t>(got));
}

// The open descriptors, before this program opens any of its own.
std::string openDescriptors() {
  std::string out;
  DIR* folder = ::opendir("/proc/self/fd");
  if (!folder) return "?";
  while (dirent* entry = ::readdir(folder)) {
    std::string name = entry->d_name;
    if (name == "." || name == ".." || name == std::to_string(::dirfd(folder))) continue;
    out += (out.empty() ? "" : ",") + name;
  }
  ::closedir(folder);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  std::string record = "argc=" + std::to_string(argc) + " arg0=" + (argc > 0 ? argv[0] : "") +
                       " sid=" + std::to_string(::getsid(0)) + " ppid=" + std::to_string(::getppid()) +
                       " fds=" + openDescriptors() + " stdin=" + link("/proc/self/fd/0") + "\n";
  std::string self = link("/proc/self/exe");
  int out = ::open((self + ".launches").c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (out < 0) return 1;
  // One write per start, so that starts close together keep their lines whole.
  bool whole = ::write(out, record.data(), record.size()) == static_cast<ssize_t>(record.size());
  ::close(out);
  return whole ? 0 : 1;
}
