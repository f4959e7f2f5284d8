// The watcher for real, as root in a private mount namespace: its own loop on the kernel's
// mount table, a temporary media root, tmpfs volumes and the real detached start of a stub
// application. Only the bus is given (a tmpfs has no disk): every volume counts as USB, so the
// camera folder decides. A volume is prepared away from the media root and then moved there,
// so that it appears complete, as an automounter's volume does.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <thread>

#include "CardWatcher.h"
#include "DetachedLauncher.h"
#include "StubLaunches.h"
#include "TempDir.h"
#include "TestProcesses.h"

using namespace Dovecrest;
using namespace DovecrestTesting;

namespace {

TEST(CardWatcherLive, StartsTheApplicationOncePerCardMount) {
  RUN_IN_PRIVATE_MOUNT_NAMESPACE();
  TestSupport::TempDir dir;
  auto media = dir / "media";
  auto staging = dir / "staging";
  auto application = dir / "bin/tarnwick";
  std::filesystem::create_directories(media);
  installStub(application);

  // The volume's own content is made before it shows up below the media root.
  auto prepareVolume = [&](const std::string& name, bool cameraFolder) {
    std::filesystem::create_directories(staging / name);
    std::filesystem::create_directories(media / name);
    if (::mount("none", (staging / name).c_str(), "tmpfs", 0, "size=1m") != 0) return std::string(std::strerror(errno));
    if (cameraFolder) std::filesystem::create_directory(staging / name / "DCIM");
    return std::string();
  };
  auto showVolume = [&](const std::string& name) {
    if (::mount((staging / name).c_str(), (media / name).c_str(), nullptr, MS_MOVE, nullptr) != 0)
      return std::string(std::strerror(errno));
    return std::string();
  };
  auto mountVolume = [&](const std::string& name, bool cameraFolder) {
    auto failure = prepareVolume(name, cameraFolder);
    return failure.empty() ? showVolume(name) : failure;
  };

  std::atomic<int> starts = 0;
  WatcherSeams seams;
  seams.mediaRoots = {media};
  seams.diskBus = [](const LinuxMounts::MountEntry&) { return LinuxMounts::DiskBus::usb; };
  seams.launch = [&](const std::filesystem::path& program) {
    ++starts;
    return startDetached(program);
  };
  std::vector<std::string> logged;  // written by the loop's thread, read after it ended
  seams.logError = [&](const std::string& line) { logged.push_back(line); };
  CardWatcher watcher(application, seams);
  ASSERT_TRUE(watcher.open());
  int stop[2];
  ASSERT_EQ(::pipe2(stop, O_CLOEXEC), 0);
  std::thread loop([&] { watcher.run(stop[0]); });

  // The stick is mounted first, so it has been judged by the time the card's start arrives.
  ASSERT_EQ(mountVolume("STICK", false), "");
  ASSERT_EQ(mountVolume("CARD", true), "");
  EXPECT_TRUE(waitForStubLaunches(application, 1));

  // The same card again, after it was unmounted: a new mount, a new start. It is made while
  // the first is still mounted, so that it cannot take over the first one's mount id and
  // device and pass for it when both changes fall into one reading.
  ASSERT_EQ(prepareVolume("CARD", true), "");
  ASSERT_EQ(::umount((media / "CARD").c_str()), 0) << std::strerror(errno);
  ASSERT_EQ(showVolume("CARD"), "");
  EXPECT_TRUE(waitForStubLaunches(application, 2));

  ASSERT_EQ(::write(stop[1], "x", 1), 1);
  loop.join();
  ::close(stop[0]);
  ::close(stop[1]);
  EXPECT_EQ(starts.load(), 2);
  EXPECT_EQ(stubLaunches(application).size(), 2u);
  EXPECT_TRUE(logged.empty());
  ::umount((media / "CARD").c_str());
  ::umount((media / "STICK").c_str());
}

}  // namespace
