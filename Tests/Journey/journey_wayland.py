#!/usr/bin/python3
"""The window under a Wayland compositor, as Debian's default GNOME session runs it.

run-journey.sh starts Xvfb, the private D-Bus session and the accessibility bus; this driver
starts weston on its X11 backend inside that Xvfb (a compositor with a seat: keyboard and
pointer), then the application on Qt's Wayland platform. The window opens, every page of the
sidebar loads without a QML warning, and a grab of the screen (weston's output window) shows it.
Skips, naming the package, where weston or Qt's Wayland platform plugin is missing.
"""

import glob
import os
import re
import shutil
import subprocess
import sys

from journeylib import (BUTTON_ROLES, OUT, STARTUP_TIMEOUT, STEP_TIMEOUT, JourneyFailure, JourneySkipped,
                        application_environment, find_showing, log, press, run_journey, running_application, showing_names,
                        wait_for, wait_for_window)
from journey_pages import walk_pages

SOCKET = "tarnwick-journey-wayland"
# A QML warning names its file and line: "qrc:/qt/qml/Quillmere/Views/X.qml:12:5: ...".
QML_WARNING = re.compile(r"\.qml:\d+|QML |qml: ")
# The sidebar's rows beyond the workflow pages that journey_pages walks, with their titles.
MORE_PAGES = [("外观与偏好", "专注素材，安心归档。", "settings"), ("帮助与使用说明", "从第一张卡开始。", "help")]


def check_pieces():
    if shutil.which("weston") is None:
        raise JourneySkipped("weston is not installed (package weston)")
    if not glob.glob("/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so"):
        raise JourneySkipped("Qt's Wayland platform plugin is not installed (package qt6-wayland)")
    if not glob.glob("/usr/lib/*/libweston-*/x11-backend.so"):
        raise JourneySkipped("weston's X11 backend is not installed (package weston)")


def start_weston():
    socket = os.path.join(os.environ["XDG_RUNTIME_DIR"], SOCKET)
    log_file = open(os.path.join(OUT, "weston.log"), "w")
    weston = subprocess.Popen(["weston", "--backend=x11-backend.so", f"--socket={SOCKET}", "--width=1500",
                               "--height=950", "--idle-time=0"], stdout=log_file, stderr=subprocess.STDOUT)

    def listening():
        if weston.poll() is not None:
            raise JourneyFailure(f"weston ended early with status {weston.returncode} (see weston.log)")
        return os.path.exists(socket)

    wait_for(f"weston's socket {socket}", listening, STARTUP_TIMEOUT)
    log(f"weston listens on {socket}")
    return weston


def walk_more_pages(window, screens):
    for row_name, title, shot in MORE_PAGES:
        row = wait_for(f"the sidebar row '{row_name}'", lambda: find_showing(window, row_name, BUTTON_ROLES),
                       STEP_TIMEOUT)
        press(row)
        wait_for(f"the page title '{title}'", lambda: title in showing_names(window), STEP_TIMEOUT)
        log(f"page '{row_name}' shows '{title}'")
        screens.take(shot)


def qml_warnings():
    with open(os.path.join(OUT, "application.log"), encoding="utf-8", errors="replace") as log_file:
        return [line.rstrip() for line in log_file if QML_WARNING.search(line)]


def journey(screens):
    check_pieces()
    weston = start_weston()
    try:
        environment = application_environment(QT_QPA_PLATFORM="wayland", WAYLAND_DISPLAY=SOCKET)
        # Nothing of X for the application: it draws through the compositor alone.
        environment.pop("DISPLAY", None)
        with running_application(screens, environment=environment) as application:
            window = wait_for_window(application)
            screens.take("wayland-start")
            walk_pages(window, screens)
            walk_more_pages(window, screens)
            if application.poll() is not None:
                raise JourneyFailure(f"the application ended with status {application.returncode}")
            warnings = qml_warnings()
            if warnings:
                raise JourneyFailure("QML warnings under Wayland:\n" + "\n".join(warnings))
            log("every page loaded under Wayland without a QML warning")
    finally:
        weston.terminate()
        weston.wait()


if __name__ == "__main__":
    sys.exit(run_journey(journey))
