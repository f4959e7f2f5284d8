"""What every journey driver shares: waiting for states of the accessibility tree, walking and
searching it, pressing and clicking controls, starting the application and keeping screenshots.

Every wait is a wait for a state of the tree or of a process, bounded by a timeout.
"""

import contextlib
import hashlib
import os
import subprocess
import time

import pyatspi
from gi.repository import GLib

APP = os.environ["JOURNEY_APP"]
OUT = os.environ["JOURNEY_OUT"]
WINDOW_TITLE = "Fennoway"

# The exit status ctest reads as "skipped".
SKIPPED = 77

STARTUP_TIMEOUT = 30.0
STEP_TIMEOUT = 15.0
EXIT_TIMEOUT = 20.0


class JourneyFailure(Exception):
    pass


class JourneySkipped(Exception):
    """This machine lacks something the journey needs; the text names it."""


def log(message):
    print(f"journey: {message}", flush=True)


def pump_events():
    # libatspi learns of new applications and tree changes from signals on the bus.
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def wait_for(what, probe, timeout):
    """Polls probe() until it returns something true; fails with what after timeout seconds."""
    deadline = time.monotonic() + timeout
    while True:
        pump_events()
        try:
            found = probe()
        except GLib.Error:
            # An object can vanish between listing and reading it while the window changes.
            found = None
        if found:
            return found
        if time.monotonic() > deadline:
            raise JourneyFailure(f"timed out after {timeout:.0f} s waiting for {what}")
        time.sleep(0.05)


def is_showing(node):
    states = node.getState()
    return states.contains(pyatspi.STATE_SHOWING) and states.contains(pyatspi.STATE_VISIBLE)


def walk(root):
    """Every node under root that is showing (hidden subtrees are not entered)."""
    stack = [root]
    while stack:
        node = stack.pop()
        yield node
        for index in range(node.childCount - 1, -1, -1):
            child = node.getChildAtIndex(index)
            if child is not None and is_showing(child):
                stack.append(child)


# A checkable button (a sidebar row) reaches AT-SPI as a toggle button.
BUTTON_ROLES = (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON)


def find_showing(root, name, roles=None):
    for node in walk(root):
        if node.name == name and (roles is None or node.getRole() in roles):
            return node
    return None


def showing_names(root):
    return {node.name for node in walk(root) if node.name}


def find_window(pid, title=WINDOW_TITLE, roles=(pyatspi.ROLE_FRAME,)):
    """The top-level window of the process with this title (and one of these roles, if given)."""
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is None or app.get_process_id() != pid:
            continue
        for window in app:
            if window is not None and window.name == title and (roles is None or window.getRole() in roles):
                return window
    return None


def press(node):
    action = node.queryAction()
    for index in range(action.nActions):
        if action.getName(index) == "Press":
            action.doAction(index)
            return
    raise JourneyFailure(f"'{node.name}' has no Press action")


def click(node):
    """Clicks the middle of a control's extents, as a person would."""
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    x, y = box.x + box.width // 2, box.y + box.height // 2
    pyatspi.Registry.generateMouseEvent(x, y, pyatspi.MOUSE_ABS)
    pyatspi.Registry.generateMouseEvent(x, y, "b1c")


class Screens:
    def __init__(self):
        self.count = 0

    def take(self, step):
        self.begin(step).finish()

    def begin(self, step):
        """Starts a screenshot and returns at once, for a state that lasts only a moment: the
        screen is grabbed a moment after the start, while the caller goes on; finish() waits
        for the file."""
        self.count += 1
        return Screenshot(os.path.join(OUT, f"{self.count:02d}-{step}.png"))


class Screenshot:
    def __init__(self, path):
        self.path = path
        self.process = subprocess.Popen(["import", "-window", "root", path])

    def finish(self):
        status = self.process.wait()
        if status != 0:
            raise subprocess.CalledProcessError(status, "import")
        log(f"screenshot {self.path}")


def application_environment(**extra):
    """The environment the application runs in: always on the accessibility bus, under X unless
    extra names another platform."""
    return {**os.environ, "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", "QT_QPA_PLATFORM": "xcb", **extra}


def start_application(log_name="application.log", arguments=(), environment=None):
    log_file = open(os.path.join(OUT, log_name), "w")
    application = subprocess.Popen([APP, *arguments], env=environment or application_environment(),
                                   stdout=log_file, stderr=subprocess.STDOUT)
    application.log_file = log_file
    return application


def wait_for_window(application, timeout=STARTUP_TIMEOUT):
    def started_window():
        if application.poll() is not None:
            raise JourneyFailure(f"the application ended early with status {application.returncode}")
        return find_window(application.pid)

    window = wait_for(f"the window '{WINDOW_TITLE}' in the accessibility tree", started_window, timeout)
    log(f"found the window '{WINDOW_TITLE}'")
    return window


def wait_for_exit(application, timeout=EXIT_TIMEOUT, after="quitting"):
    try:
        status = application.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        raise JourneyFailure(f"the application did not exit within {timeout:.0f} s of {after}")
    if status != 0:
        raise JourneyFailure(f"the application exited with status {status}")
    log("the application exited with status 0")


def stop_application(application):
    if application.poll() is None:
        application.kill()
        application.wait()
    application.log_file.close()


@contextlib.contextmanager
def running_application(screens, log_name="application.log", arguments=(), environment=None):
    """The started application; a failure inside keeps a screenshot before it is stopped."""
    application = start_application(log_name, arguments, environment)
    try:
        yield application
    except JourneyFailure:
        if application.poll() is None:
            try:
                screens.take("failure")
            except subprocess.CalledProcessError:
                pass
        raise
    finally:
        stop_application(application)


def run_journey(body):
    """Runs body(screens) and turns its outcome into the exit status ctest reads."""
    screens = Screens()
    try:
        body(screens)
    except JourneySkipped as reason:
        print(f"SKIPPED: {reason}", flush=True)
        return SKIPPED
    except JourneyFailure as failure:
        # A failure while the cards and disks are put away must not hide the one before it.
        chain = [failure]
        while chain[-1].__context__ is not None:
            chain.append(chain[-1].__context__)
        log(f"FAILED: {chain[-1]}")
        for later in reversed(chain[:-1]):
            log(f"then: {later}")
        return 1
    return 0


def file_digest(path, algorithm=hashlib.sha256):
    """The hex digest of a file's content, read in blocks."""
    digest = algorithm()
    with open(path, "rb") as file:
        for block in iter(lambda: file.read(1 << 20), b""):
            digest.update(block)
    return digest.hexdigest()
