#!/usr/bin/python3
"""A start that cannot take its state folder says why in a window, and only then ends.

The user's data folder is a file, so the state folder below it can be neither made nor locked.
Started from the menu or by the card watcher nobody reads standard error: the application must
show the reason in a window of its own, in Chinese down to Qt's own button, and exit with a
failure status once the user closes it.
"""

import os
import sys

from journeylib import (BUTTON_ROLES, STARTUP_TIMEOUT, STEP_TIMEOUT, JourneyFailure, application_environment,
                        find_window, log, press, run_journey, running_application, showing_names, wait_for, walk)

SCRATCH = os.environ["JOURNEY_SCRATCH"]

# The window's texts (Platform/PlatformTexts.h).
TITLE = "Fennoway 无法启动"
REASON_START = "无法锁定设置目录："
# Qt's own button, from Qt's Chinese catalogue.
CLOSE = "关闭"


def journey(screens):
    data_file = os.path.join(SCRATCH, "data-is-a-file")
    with open(data_file, "w") as file:
        file.write("not a folder\n")
    with running_application(screens, environment=application_environment(XDG_DATA_HOME=data_file)) as application:
        def shown():
            if application.poll() is not None:
                raise JourneyFailure(f"the application ended with status {application.returncode} "
                                     "without a window")
            return find_window(application.pid, TITLE, roles=None)

        window = wait_for(f"the window '{TITLE}'", shown, STARTUP_TIMEOUT)
        reasons = [name for name in showing_names(window) if name.startswith(REASON_START)]
        if not reasons or data_file not in reasons[0]:
            raise JourneyFailure(f"the window does not name the state folder: {sorted(showing_names(window))}")
        log(f"the refusal window says: {reasons[0]}")
        screens.take("refusal")
        if application.poll() is not None:
            raise JourneyFailure("the application ended while its window was open")
        close = wait_for("the window's button", lambda: next(
            (node for node in walk(window) if node.getRole() in BUTTON_ROLES), None), STEP_TIMEOUT)
        if close.name != CLOSE:
            raise JourneyFailure(f"the window's button reads '{close.name}', not '{CLOSE}'")
        press(close)
        try:
            status = application.wait(timeout=STEP_TIMEOUT)
        except Exception:
            raise JourneyFailure(f"the application did not end after '{close.name}'")
        if status == 0:
            raise JourneyFailure("the refused start exited with status 0")
        log(f"after '{close.name}' the application exited with status {status}")


if __name__ == "__main__":
    sys.exit(run_journey(journey))
