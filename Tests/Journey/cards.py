"""Camera cards for the journeys: exFAT images, made by the test, presented on loop devices the
way a card reader presents an SDXC card, and mounted through exfat-fuse below the media root.

run-journey.sh runs every driver in a private mount namespace with an empty tmpfs over /media
and /mnt, so a card mounted here is seen by the application and the watcher of this run and by
nothing outside it. Without root, the namespace, loop devices or exfat the card journeys skip.

This machine has no card reader. A reader's disk says so in sysfs: it is removable, and it is
no disk image (a loop device names its backing file). In the same private namespace the card's
loop device shows that face: its "removable" reads 1 and its backing file reads empty, so the
application meets the card as it meets one in a reader. Nothing outside the namespace sees it.
A card also reads slower than memory: a card may be given a read speed, which the block I/O
throttle of a cgroup of its own holds the card's FUSE daemon to.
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


def unmount_when_free(point):
    """Unmounts, waiting while a program still has a file open there (the application may be
    checking the card), as a person waits for a busy disk."""
    deadline = time.monotonic() + MOUNT_TIMEOUT
    while True:
        result = subprocess.run(["umount", point], capture_output=True, text=True)
        if result.returncode == 0:
            return
        if "busy" not in result.stderr or time.monotonic() > deadline:
            raise JourneyFailure(f"umount {point} failed: {result.stderr.strip()}")
        time.sleep(0.05)


class CardImage:
    """One card: an exFAT image file with a label; insert() presents and mounts it."""

    def __init__(self, image_path, label, size_mib=96, read_bytes_per_second=None):
        self.image_path = image_path
        self.label = label
        self.size_mib = size_mib
        self.read_bytes_per_second = read_bytes_per_second
        self.throttle = None
        self.loop_device = None
        self.fuse = None
        self.mount_point = None
        self.reader_faces = []

    def create(self, files):
        """Formats the image and writes files: {"DCIM/100CANON/IMG_0001.JPG": bytes or
        (bytes, modification time in seconds)}."""
        with open(self.image_path, "wb") as image:
            image.truncate(self.size_mib * 1024 * 1024)
        run("mkfs.exfat", "-L", self.label, self.image_path)
        point = self.insert(os.path.join(os.path.dirname(self.image_path), f"fill-{self.label}"), throttled=False)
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

    def insert(self, mount_point=None, throttled=True):
        """Attaches the image to a loop device and mounts it (by default at /media/LABEL), read
        at the card's read speed when it has one."""
        if self.mount_point is not None:
            raise JourneyFailure(f"the card {self.label} is already inserted")
        point = mount_point or os.path.join(MEDIA_ROOT, self.label)
        os.makedirs(point, exist_ok=True)
        self.loop_device = run("losetup", "--find", "--show", self.image_path)
        try:
            self._show_as_card_reader()
            if throttled and self.read_bytes_per_second:
                self.throttle = ReadThrottle(self.loop_device, self.read_bytes_per_second)
        except (JourneyFailure, JourneySkipped, OSError):
            self._detach()
            raise
        fuse_log = open(os.path.join(OUT, f"exfat-{self.label}.log"), "a")
        # In the foreground (-d) the daemon is our child: pull() can end it like a yanked card.
        self.fuse = subprocess.Popen(["mount.exfat-fuse", "-d", self.loop_device, point],
                                     stdout=fuse_log, stderr=subprocess.STDOUT)
        fuse_log.close()
        if self.throttle:
            self.throttle.hold(self.fuse.pid)
        self.mount_point = point
        wait_for_mount(point, True)
        log(f"card {self.label} mounted at {point} from {self.loop_device}")
        return point

    def eject(self):
        """Unmounts cleanly (every write reaches the image) and frees the loop device. Called
        again after a failure, it goes on from where the failed call stopped."""
        if self.mount_point is None:
            return
        if self.mount_point in mount_points():
            unmount_when_free(self.mount_point)
        self.fuse.wait(timeout=MOUNT_TIMEOUT)
        self._release()
        log(f"card {self.label} unmounted")

    def pull(self):
        """Yanks the card: the file system stops answering at once, then the mount goes."""
        if self.mount_point is None:
            return
        self.fuse.kill()
        self.fuse.wait()
        if self.mount_point in mount_points():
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

    def remove(self):
        """Whatever state a journey left the card in: ejected if it can be, else pulled."""
        try:
            self.eject()
        except JourneyFailure:
            self.pull()

    def _show_as_card_reader(self):
        device = os.path.realpath(os.path.join("/sys/block", os.path.basename(self.loop_device)))
        for attribute, text in (("removable", "1\n"), ("loop/backing_file", "")):
            face = f"{self.image_path}.{os.path.basename(attribute)}"
            with open(face, "w") as file:
                file.write(text)
            target = os.path.join(device, attribute)
            run("mount", "--bind", face, target)
            self.reader_faces.append(target)

    def _release(self):
        wait_for_mount(self.mount_point, False)
        self._detach()
        if os.path.basename(self.mount_point) == self.label:
            try:
                os.rmdir(self.mount_point)
            except OSError:
                pass
        self.loop_device = None
        self.fuse = None
        self.mount_point = None

    def _detach(self):
        """Once the card's FUSE daemon has ended (or never started)."""
        if self.throttle:
            self.throttle.remove()
            self.throttle = None
        # The application and the watcher read these attributes whenever the mount table
        # changes, as it just did: a read in progress holds the face's mount for a moment.
        while self.reader_faces:
            unmount_when_free(self.reader_faces[-1])
            self.reader_faces.pop()
        run("losetup", "--detach", self.loop_device)


class ReadThrottle:
    """A cgroup of its own whose block I/O throttle holds the reads of one device by the
    processes it holds to a number of bytes a second (cgroup v1 blkio, else v2 io)."""

    V1 = "/sys/fs/cgroup/blkio"
    V2 = "/sys/fs/cgroup"

    def __init__(self, device, bytes_per_second):
        number = os.stat(device).st_rdev
        key = f"{os.major(number)}:{os.minor(number)}"
        name = f"tarnwick-journey-{os.getpid()}-{os.path.basename(device)}"
        if os.path.exists(os.path.join(self.V1, "blkio.throttle.read_bps_device")):
            self.folder, limit_file, limit = os.path.join(self.V1, name), "blkio.throttle.read_bps_device", \
                f"{key} {bytes_per_second}"
        elif "io" in read_text(os.path.join(self.V2, "cgroup.subtree_control")).split():
            self.folder, limit_file, limit = os.path.join(self.V2, name), "io.max", f"{key} rbps={bytes_per_second}"
        else:
            raise JourneySkipped("no block I/O throttle (cgroup blkio or io) to give the card its read speed")
        os.mkdir(self.folder)
        with open(os.path.join(self.folder, limit_file), "w") as file:
            file.write(limit)

    def hold(self, pid):
        with open(os.path.join(self.folder, "cgroup.procs"), "w") as file:
            file.write(str(pid))

    def remove(self):
        """Once the processes it holds have ended."""
        os.rmdir(self.folder)


def read_text(path):
    try:
        with open(path) as file:
            return file.read()
    except OSError:
        return ""


def mount_disk(name, size_mib=256):
    """A destination disk: a tmpfs volume at /mnt/NAME."""
    point = os.path.join(DISK_ROOT, name)
    os.makedirs(point, exist_ok=True)
    run("mount", "-t", "tmpfs", "-o", f"size={size_mib}m", name, point)
    return point
