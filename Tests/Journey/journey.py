#!/usr/bin/python3
"""The journey through the real window, driven from outside over the accessibility bus.

run-journey.sh starts Xvfb, the private D-Bus session and the accessibility bus, then this
driver. It starts the application, finds its window in the accessibility tree, walks the
sidebar's pages by pressing their rows, reads each page's texts back from the tree, keeps a
screenshot of every step and quits through the File menu, expecting a clean exit.

Every wait is a wait for a state of the tree or of the process, bounded by a timeout.
"""

import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

APP = os.environ["JOURNEY_APP"]
OUT = os.environ["JOURNEY_OUT"]
WINDOW_TITLE = "Fennoway"

# The pages of the sidebar: the row's name, texts that only that page shows (a fresh home
# folder: empty queue and history), and the screenshot's name.
PAGES = [
    ("任务队列", ["按顺序，妥善Wendhold。", "下一张卡，已经准备好"], "queue"),
    ("拷贝记录", ["每次Wendhold，留一份凭据。", "还没有拷贝记录"], "history"),
    ("工作流与预设", ["把熟悉的流程，保存下来。"], "workflow"),
    ("导入工作台", ["连接存储卡，开始Wendhold", "选择素材文件夹…"], "ingest"),
]

STARTUP_TIMEOUT = 30.0
STEP_TIMEOUT = 15.0
EXIT_TIMEOUT = 20.0


class JourneyFailure(Exception):
    pass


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


def find_window(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is None or app.get_process_id() != pid:
            continue
        for window in app:
            if window is not None and window.name == WINDOW_TITLE and window.getRole() == pyatspi.ROLE_FRAME:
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
        self.count += 1
        path = os.path.join(OUT, f"{self.count:02d}-{step}.png")
        subprocess.run(["import", "-window", "root", path], check=True)
        log(f"screenshot {path}")


def walk_pages(window, screens):
    for row_name, texts, shot in PAGES:
        row = wait_for(f"the sidebar row '{row_name}'",
                       lambda: find_showing(window, row_name, BUTTON_ROLES), STEP_TIMEOUT)
        press(row)
        wait_for(f"the row '{row_name}' to become the current page",
                 lambda: row.getState().contains(pyatspi.STATE_CHECKED), STEP_TIMEOUT)
        wait_for(f"the texts of '{row_name}': {texts}",
                 lambda: all(text in showing_names(window) for text in texts), STEP_TIMEOUT)
        others = [text for name, page_texts, _ in PAGES if name != row_name for text in page_texts]
        shown = showing_names(window)
        leaked = [text for text in others if text in shown]
        if leaked:
            raise JourneyFailure(f"on '{row_name}' the texts of other pages still show: {leaked}")
        log(f"page '{row_name}' shows {texts}")
        screens.take(shot)


def quit_through_menu(window, application, screens):
    menu = wait_for("the menu '文件'", lambda: find_showing(window, "文件"), STEP_TIMEOUT)
    click(menu)
    app_root = window.getApplication()
    quit_item = wait_for("the menu item '退出'",
                         lambda: find_showing(app_root, "退出", (pyatspi.ROLE_MENU_ITEM,)), STEP_TIMEOUT)
    screens.take("file-menu")
    click(quit_item)
    try:
        status = application.wait(timeout=EXIT_TIMEOUT)
    except subprocess.TimeoutExpired:
        raise JourneyFailure(f"the application did not exit within {EXIT_TIMEOUT:.0f} s of '退出'")
    if status != 0:
        raise JourneyFailure(f"the application exited with status {status}")
    log("the application exited with status 0")


def main():
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
    app_log = open(os.path.join(OUT, "application.log"), "w")
    application = subprocess.Popen([APP], env=env, stdout=app_log, stderr=subprocess.STDOUT)
    screens = Screens()
    try:
        def started_window():
            if application.poll() is not None:
                raise JourneyFailure(f"the application ended early with status {application.returncode}")
            return find_window(application.pid)

        window = wait_for(f"the window '{WINDOW_TITLE}' in the accessibility tree", started_window,
                          STARTUP_TIMEOUT)
        log(f"found the window '{WINDOW_TITLE}'")
        screens.take("start")
        walk_pages(window, screens)
        quit_through_menu(window, application, screens)
    except JourneyFailure as failure:
        log(f"FAILED: {failure}")
        if application.poll() is None:
            try:
                screens.take("failure")
            except subprocess.CalledProcessError:
                pass
        return 1
    finally:
        if application.poll() is None:
            application.kill()
            application.wait()
        app_log.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
