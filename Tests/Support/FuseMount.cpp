/*
 * Mounts a backing folder for as long as a FuseMount lives, and tries out once whether this
 * process can mount at all. The constructor builds the file system and then the server that works
 * on it; unmount() takes them down in reverse. Fault settings and counters pass straight through
 * to the file system.
 */
#include "FuseMount.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <mutex>
#include <stdexcept>

#include "FuseFileSystem.h"
#include "FuseLeftovers.h"
#include "FuseServer.h"

namespace TestSupport {

namespace {

struct Availability {
  bool available = false;
  std::string reason;
};

// Makes a real mount on the first call and keeps the outcome, failure included, for the rest of
// the process. Concurrent first callers wait for the static to be initialised.
const Availability& probe() {
  static const Availability availability = [] {
    Availability result;
    const int fd = open("/dev/fuse", O_RDWR | O_CLOEXEC);
    if (fd < 0) {
      result.reason = std::string("cannot open /dev/fuse: ") + std::strerror(errno);
      return result;
    }
    close(fd);
    try {
      TempDir backing;
      // Declared after backing, so it is unmounted before the backing folder goes.
      FuseMount mount(backing.path());
      struct stat st;
      if (stat(mount.path().c_str(), &st) != 0) {
        result.reason = std::string("the mounted folder does not answer: ") + std::strerror(errno);
        return result;
      }
      result.available = true;
    } catch (const std::exception& error) {
      result.reason = error.what();
    }
    return result;
  }();
  return availability;
}

}  // namespace

bool FuseMount::available() { return probe().available; }

std::string FuseMount::unavailableReason() { return probe().reason; }

FuseMount::FuseMount(const std::filesystem::path& backing, const FuseMountOptions& options)
    : mountPoint_(folder_ / "mount") {
  detachFuseMountsOfDeadProcesses();
  watchFuseMountsOfThisProcess();
  std::filesystem::create_directory(mountPoint_);
  fileSystem_ = std::make_unique<FuseFileSystem>(backing, options);
  // The source carries this process's pid, by which the watcher finds the mount. If this throws,
  // ~FuseMount does not run; the members are destroyed in reverse order of declaration.
  server_ = std::make_unique<FuseServer>(*fileSystem_, mountPoint_, fuseSourceOfThisProcess());
}

FuseMount::~FuseMount() { unmount(); }

void FuseMount::unmount() noexcept {
  // Held requests answer first, or their server threads could never be joined.
  if (fileSystem_) fileSystem_->releaseHeldRequests();
  // The server goes first: its threads use the file system until they are joined.
  server_.reset();
  fileSystem_.reset();
}

void FuseMount::setFaults(const FuseFaults& faults) { fileSystem_->setFaults(faults); }

std::uint64_t FuseMount::statfsRequests() const { return fileSystem_->statfsRequests(); }

std::uint64_t FuseMount::heldReads() const { return fileSystem_->heldReads(); }

std::uint64_t FuseMount::readHoldsSoFar() const { return fileSystem_->readHoldsSoFar(); }

}  // namespace TestSupport
