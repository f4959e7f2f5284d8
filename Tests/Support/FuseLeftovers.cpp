#include "FuseLeftovers.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <mutex>

#include "MountTable.h"

extern char** environ;

namespace TestSupport {

namespace {

constexpr std::string_view kSourcePrefix = "tarnwick-fuse:";
constexpr std::string_view kFileSystemType = "fuse.tarnwick-fuse";

bool stillMounted(const std::filesystem::path& mountPoint) noexcept {
  try {
    return isMountPoint(mountPoint);
  } catch (...) {
    return false;
  }
}

// Runs detached (its own session, reparented away from the test, so that a runner that kills the
// test's process tree on a timeout spares it) and polls: a process being killed has SIGKILL
// pending in its threads, and one stuck on its own mount stays that way until the connection is
// aborted, which umount -f does for FUSE.
constexpr const char* kWatcherScript = R"sh(
watch() {
  pid=$1
  source="tarnwick-fuse:$pid"
  dying() {
    [ -d "/proc/$pid" ] || return 0
    living=0
    for status in /proc/"$pid"/task/*/status; do
      while read -r key value rest; do
        case "$key" in
          State:) case "$value" in Z | X) ;; *) living=1 ;; esac ;;
          SigPnd:) [ $(( 0x$value & 0x100 )) -ne 0 ] && return 0; break ;;
        esac
      done < "$status"
    done
    [ "$living" = 0 ]
  }
  while ! dying; do sleep 0.5; done
  while read -r id parent device root point rest; do
    case " $rest " in
      *" - fuse.tarnwick-fuse $source "*)
        umount -f "$point"
        umount -l "$point" || fusermount3 -u -q -z "$point"
        rmdir "$point" && rmdir "${point%/*}" ;;
    esac
  done < /proc/self/mountinfo
}
watch "$1" >/dev/null 2>&1 </dev/null &
)sh";

}  // namespace

std::string fuseSourceOfThisProcess() { return std::string(kSourcePrefix) + std::to_string(getpid()); }

void detachFuseMountsOfDeadProcesses() noexcept {
  static std::once_flag once;
  std::call_once(once, [] {
    try {
      for (const MountEntry& entry : readMountTable()) {
        if (entry.fileSystemType != kFileSystemType || !entry.source.starts_with(kSourcePrefix)) continue;
        const pid_t owner = static_cast<pid_t>(std::stol(entry.source.substr(kSourcePrefix.size())));
        if (owner <= 0 || kill(owner, 0) == 0 || errno != ESRCH) continue;
        // A FuseMount's folder holds nothing but its mount point; rmdir leaves anything else alone.
        if (detachMount(entry.mountPoint) && rmdir(entry.mountPoint.c_str()) == 0)
          rmdir(entry.mountPoint.parent_path().c_str());
      }
    } catch (...) {
      // Leftovers are only untidy; they must not stop the test that found them.
    }
  });
}

void watchFuseMountsOfThisProcess() noexcept {
  static std::once_flag once;
  std::call_once(once, [] {
    const std::string pid = std::to_string(getpid());
    const char* argv[] = {"sh", "-c", kWatcherScript, "tarnwick-fuse-watcher", pid.c_str(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    // Nothing of ours may stay open in the watcher: not the test's output pipes (a runner waits for
    // them to close), and above all not /dev/fuse (the connection would outlive the process).
    for (int fd = 0; fd <= 2; ++fd) posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", O_RDWR, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    pid_t child;
    if (posix_spawn(&child, "/bin/sh", &actions, &attributes, const_cast<char**>(argv), environ) == 0) {
      int status;
      while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
      }
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
  });
}

bool detachMount(const std::filesystem::path& mountPoint) noexcept {
  if (umount2(mountPoint.c_str(), MNT_DETACH) != 0 && stillMounted(mountPoint)) {
    const char* argv[] = {"fusermount3", "-u", "-q", "-z", mountPoint.c_str(), nullptr};
    pid_t pid;
    if (posix_spawnp(&pid, "fusermount3", nullptr, nullptr, const_cast<char**>(argv), environ) == 0) {
      int status;
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
    }
  }
  return !stillMounted(mountPoint);
}

}  // namespace TestSupport
