#include "FuseServer.h"

#include <fcntl.h>
#include <fuse_lowlevel.h>
#include <linux/fuse.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "FuseFileSystem.h"
#include "FuseLeftovers.h"

namespace TestSupport {

namespace {

constexpr int kServerThreads = 4;

// Whether a request in memory is a file's or a folder's release. Only big writes arrive as a
// pipe (FUSE_BUF_IS_FD), never a release.
bool isRelease(const fuse_buf& buffer, std::size_t size) {
  if ((buffer.flags & FUSE_BUF_IS_FD) != 0 || size < sizeof(fuse_in_header)) return false;
  fuse_in_header header;
  std::memcpy(&header, buffer.mem, sizeof header);
  return header.opcode == FUSE_RELEASE || header.opcode == FUSE_RELEASEDIR;
}

}  // namespace

FuseServer::FuseServer(FuseFileSystem& fileSystem, const std::filesystem::path& mountPoint,
                       const std::string& fileSystemName)
    : fileSystem_(fileSystem), mountPoint_(mountPoint) {
  std::string program = "tarnwick-fuse";
  std::string dashO = "-o";
  std::string mountOptions = "fsname=" + fileSystemName + ",subtype=" + std::string(kFuseSubtype);
  char* argv[] = {program.data(), dashO.data(), mountOptions.data(), nullptr};
  fuse_args args = FUSE_ARGS_INIT(3, argv);
  const fuse_lowlevel_ops& operations = FuseFileSystem::operations();
  session_ = fuse_session_new(&args, &operations, sizeof operations, &fileSystem);
  fuse_opt_free_args(&args);
  if (session_ == nullptr) throw std::runtime_error("fuse_session_new failed");
  fileSystem.attachSession(session_);
  if (fuse_session_mount(session_, mountPoint.c_str()) != 0) {
    fuse_session_destroy(session_);
    throw std::runtime_error("cannot mount FUSE on " + mountPoint.string());
  }
  // Non-blocking, so that a thread waits in poll(), where the stop event can reach it too.
  const int fd = fuse_session_fd(session_);
  stopFd_ = eventfd(0, EFD_CLOEXEC);
  if (stopFd_ < 0 || fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK) != 0) {
    const std::string error = std::strerror(errno);
    stop();
    throw std::runtime_error("cannot set up the FUSE server: " + error);
  }
  try {
    for (int i = 0; i < kServerThreads; ++i) threads_.emplace_back([this] { serve(); });
  } catch (...) {
    stop();
    throw;
  }
}

FuseServer::~FuseServer() { stop(); }

void FuseServer::serve() {
  fuse_buf buffer{};
  const int fd = fuse_session_fd(session_);
  for (;;) {
    pollfd waits[2] = {{fd, POLLIN, 0}, {stopFd_, POLLIN, 0}};
    if (poll(waits, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (waits[1].revents != 0) break;  // the stop event stays set, so every thread sees it
    bool release = false;
    int received = 0;
    {
      // One thread takes a request at a time, so a release is counted before any request the
      // kernel queued after it is taken.
      std::lock_guard lock(receiveMutex_);
      received = fuse_session_receive_buf(session_, &buffer);
      release = received > 0 && isRelease(buffer, static_cast<std::size_t>(received));
      if (release) fileSystem_.releaseTaken();
    }
    if (received == -EINTR || received == -EAGAIN) continue;  // another thread took the request
    if (received <= 0) break;                                 // unmounted, or the connection was aborted
    fuse_session_process_buf(session_, &buffer);
    if (release) fileSystem_.releaseAnswered();  // answered inside process_buf
  }
  std::free(buffer.mem);
}

void FuseServer::stop() noexcept {
  if (stopFd_ >= 0) {
    const std::uint64_t one = 1;
    if (::write(stopFd_, &one, sizeof one) < 0) {
      // Cannot happen for an eventfd below its limit; the threads would then wait forever.
      std::abort();
    }
  }
  for (std::thread& thread : threads_) thread.join();
  threads_.clear();
  if (session_ != nullptr) {
    // Closes the device first, so that whatever still waits on the mount fails instead of
    // hanging, then detaches the mount.
    fuse_session_unmount(session_);
    fuse_session_destroy(session_);
    session_ = nullptr;
  }
  if (stopFd_ >= 0) close(stopFd_);
  stopFd_ = -1;
  detachMount(mountPoint_);  // in case the library could not (it only reports that)
}

}  // namespace TestSupport
