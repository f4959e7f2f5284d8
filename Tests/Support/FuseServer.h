// Mounts a FuseFileSystem on a folder and serves it from a few threads of this process until
// destroyed. Make and destroy it on one thread; the server threads only run the operations, which
// never touch the mount themselves (a request could otherwise wait for its own reply).
#pragma once

#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct fuse_session;

namespace TestSupport {

class FuseFileSystem;

class FuseServer {
 public:
  // `fileSystem` must outlive the server. Throws std::runtime_error when the session cannot be
  // made or mounted; nothing stays mounted then.
  FuseServer(FuseFileSystem& fileSystem, const std::filesystem::path& mountPoint, const std::string& fileSystemName);
  // Stops serving and unmounts; descriptors still open into the mount then fail with ENOTCONN.
  ~FuseServer();
  FuseServer(const FuseServer&) = delete;
  FuseServer& operator=(const FuseServer&) = delete;

 private:
  void serve();
  void stop() noexcept;

  FuseFileSystem& fileSystem_;
  std::filesystem::path mountPoint_;
  fuse_session* session_ = nullptr;
  int stopFd_ = -1;
  std::mutex receiveMutex_;
  std::vector<std::thread> threads_;
};

}  // namespace TestSupport
