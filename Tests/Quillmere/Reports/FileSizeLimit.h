// A cap on the size of the files this process writes, standing in for a disk that fills up:
// writes beyond it fail with EFBIG (SIGXFSZ is ignored meanwhile). The previous limit and signal
// action come back when it goes. Test code; one thread.
#pragma once

#include <signal.h>
#include <sys/resource.h>

namespace ReportTests {

class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) : previousSignal_(::signal(SIGXFSZ, SIG_IGN)) {
    if (::getrlimit(RLIMIT_FSIZE, &saved_) != 0) return;
    rlimit small = saved_;
    small.rlim_cur = bytes;
    active_ = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  ~FileSizeLimit() {
    if (active_) ::setrlimit(RLIMIT_FSIZE, &saved_);
    ::signal(SIGXFSZ, previousSignal_);
  }

  // False when the limit could not be set (the test cannot run).
  bool active() const { return active_; }

 private:
  rlimit saved_{};
  sighandler_t previousSignal_;
  bool active_ = false;
};

}  // namespace ReportTests
