"""Camera cards for the journeys: exFAT images, made by the test, presented on loop devices the
way a card reader presents an SDXC card, and mounted through exfat-fuse below the media root.

run-journey.sh runs every driver in a private mount namespace with an empty tmpfs over /media
and /mnt, so a card mounted here is seen by the application and the watcher of this run and by
nothing outside it. Without root, the namespace, loop devices or exfat the card journeys skip.
"""

import contextlib
import os
import shutil
import signal
import subprocess
import time

from journeylib import OUT, JourneyFailure, JourneySkipped, log

MEDIA_ROOT = "/media"
DISK_ROOT = "/mnt"
MOUNT_TIMEOUT = 15.0


def require_cards():
    """Raises JourneySkipped naming what this machine lacks for a real card."""
    if os.environ.get("JOURNEY_MOUNT_NAMESPACE") != "1":
        raise JourneySkipped("the journey is not running as root in a private mount namespace")
    for tool, package in (("mkfs.exfat", "exfatprogs"), ("mount.exfat-fuse", "exfat-fuse"),
                          ("losetup", "mount")):
        if shutil.which(tool) is None:
            raise JourneySkipped(f"{tool} is not installed (package {package})")
    if not os.path.exists("/dev/fuse"):
        raise JourneySkipped("/dev/fuse is missing")
    if not os.path.exists("/dev/loop-control"):
        raise JourneySkipped("/dev/loop-control is missing (no loop devices)")


def run(*command):
    result = subprocess.run(command, capture_output=True, text=True)
    if result.returncode != 0:
        raise JourneyFailure(f"{' '.join(command)} failed: {result.stderr.strip()}")
    return result.stdout.strip()


def mount_points():
    with open("/proc/self/mountinfo") as table:
        return {line.split()[4].replace("\\040", " ") for line in table}


def wait_for_mount(point, present):
    deadline = time.monotonic() + MOUNT_TIMEOUT
    while (point in mount_points()) != present:
        if time.monotonic() > deadline:
            state = "appear in" if present else "leave"
            raise JourneyFailure(f"{point} did not {state} the mount table within {MOUNT_TIMEOUT:.0f} s")
        time.sleep(0.02)


class CardImage:
    """One card: an exFAT image file with a label; insert() presents and mounts it."""

    def __init__(self, image_path, label, size_mib=96):
        self.image_path = image_path
        self.label = label
        self.size_mib = size_mib
        self.loop_device = None
        self.hidden_backing = None
        self.fuse = None
        self.mount_point = None

    def create(self, files):
        """Formats the image and writes files: {"DCIM/100CANON/IMG_0001.JPG": bytes or
        (bytes, modification time in seconds)}."""
        with open(self.image_path, "wb") as image:
            image.truncate(self.size_mib * 1024 * 1024)
        run("mkfs.exfat", "-L", self.label, self.image_path)
        point = self.insert(os.path.join(os.path.dirname(self.image_path), f"fill-{self.label}"))
        for relative, content in files.items():
            data, mtime = content if isinstance(content, tuple) else (content, None)
            path = os.path.join(point, relative)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as file:
                file.write(data)
            if mtime is not None:
                os.utime(path, (mtime, mtime))
        self.eject()
        return self

    def insert(self, mount_point=None):
        """Attaches the image to a loop device and mounts it (by default at /media/LABEL)."""
        if self.mount_point is not None:
            raise JourneyFailure(f"the card {self.label} is already inserted")
        point = mount_point or os.path.join(MEDIA_ROOT, self.label)
        os.makedirs(point, exist_ok=True)
        self.loop_device = run("losetup", "--find", "--show", self.image_path)
        self.hidden_backing = hide_backing_file(self.loop_device)
        fuse_log = open(os.path.join(OUT, f"exfat-{self.label}.log"), "a")
        # In the foreground (-d) the daemon is our child: pull() can end it like a yanked card.
        self.fuse = subprocess.Popen(["mount.exfat-fuse", "-d", self.loop_device, point],
                                     stdout=fuse_log, stderr=subprocess.STDOUT)
        fuse_log.close()
        self.mount_point = point
        wait_for_mount(point, True)
        log(f"card {self.label} mounted at {point} from {self.loop_device}")
        return point

    def eject(self):
        """Unmounts cleanly (every write reaches the image) and frees the loop device."""
        if self.mount_point is None:
            return
        run("umount", self.mount_point)
        self.fuse.wait(timeout=MOUNT_TIMEOUT)
        self._release()
        log(f"card {self.label} unmounted")

    def pull(self):
        """Yanks the card: the file system stops answering at once, then the mount goes."""
        if self.mount_point is None:
            return
        self.fuse.kill()
        self.fuse.wait()
        run("umount", "--lazy", self.mount_point)
        self._release()
        log(f"card {self.label} pulled")

    @contextlib.contextmanager
    def stalled(self):
        """Inside the block the card stops answering, as a slow or struggling card does: every
        read of it waits until the block ends."""
        os.kill(self.fuse.pid, signal.SIGSTOP)
        try:
            yield
        finally:
            os.kill(self.fuse.pid, signal.SIGCONT)

    def _release(self):
        wait_for_mount(self.mount_point, False)
        run("umount", self.hidden_backing)
        run("losetup", "--detach", self.loop_device)
        if os.path.basename(self.mount_point) == self.label:
            try:
                os.rmdir(self.mount_point)
            except OSError:
                pass
        self.loop_device = None
        self.hidden_backing = None
        self.fuse = None
        self.mount_point = None


def hide_backing_file(loop_device):
    """A card in a reader is a block device of its own; a loop device with a backing file is a
    mounted disk image, which the application rightly leaves out of its source list. This run's
    namespace hides the image behind the loop device (an empty backing file is a free loop), so
    the application meets the card as it would in a reader; gives the path to unmount."""
    backing = f"/sys/block/{os.path.basename(loop_device)}/loop/backing_file"
    run("mount", "--bind", "/dev/null", backing)
    return backing


def mount_disk(name, size_mib=256):
    """A destination disk: a tmpfs volume at /mnt/NAME."""
    point = os.path.join(DISK_ROOT, name)
    os.makedirs(point, exist_ok=True)
    run("mount", "-t", "tmpfs", "-o", f"size={size_mib}m", name, point)
    return point
