#!/usr/bin/python3
"""The pages of the window, driven from outside over the accessibility bus.

run-journey.sh starts Xvfb, the private D-Bus session and the accessibility bus, then this
driver. It starts the application, finds its window in the accessibility tree, walks the
sidebar's pages by pressing their rows, reads each page's texts back from the tree, opens the
guide with its shortcut typed on the keyboard, keeps a screenshot of every step and quits
through the File menu, expecting a clean exit.
"""

import sys

import pyatspi

from journeylib import (BUTTON_ROLES, STEP_TIMEOUT, JourneyFailure, click, find_showing, log, press,
                        run_journey, running_application, showing_names, wait_for, wait_for_exit,
                        wait_for_window)

# The pages of the sidebar: the row's name, texts that only that page shows (a fresh home
# folder: empty queue and history), and the screenshot's name.
PAGES = [
    ("任务队列", ["按顺序，妥善Wendhold。", "下一张卡，已经准备好"], "queue"),
    ("拷贝记录", ["每次Wendhold，留一份凭据。", "还没有拷贝记录"], "history"),
    ("工作流与预设", ["把熟悉的流程，保存下来。"], "workflow"),
    ("导入工作台", ["连接存储卡，开始Wendhold", "选择素材文件夹…"], "ingest"),
]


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


# The guide's shortcut (Views/Shell/ShellCommands.cpp) and a text only the guide page shows.
GUIDE_MODIFIERS = (1 << 0) | (1 << 2)  # X11's Shift and Control masks
GUIDE_KEYSYM = 0x2F  # slash
GUIDE_TEXT = "从第一张卡开始。"
# The header's caption (Views/Shell/ShellTexts.h): a click there gives the window the keyboard.
CAPTION = "CAMERA MEDIA INGEST · LINUX"


def guide_by_keyboard(window, screens):
    """Ctrl+Shift+/ as the X server delivers it: the key press X11 also reports as Ctrl+?."""
    # Without a window manager the window takes the keyboard when it is clicked.
    caption = wait_for(f"the caption '{CAPTION}'", lambda: find_showing(window, CAPTION), STEP_TIMEOUT)

    def typed_and_shown():
        # The click reaches the window a moment later than the bus says, and a click made while
        # a newly started window still settles can miss it: clicking the caption and typing the
        # shortcut again until the guide shows changes nothing else.
        click(caption)
        pyatspi.Registry.generateKeyboardEvent(GUIDE_MODIFIERS, None, pyatspi.KEY_LOCKMODIFIERS)
        try:
            pyatspi.Registry.generateKeyboardEvent(GUIDE_KEYSYM, None, pyatspi.KEY_SYM)
        finally:
            pyatspi.Registry.generateKeyboardEvent(GUIDE_MODIFIERS, None, pyatspi.KEY_UNLOCKMODIFIERS)
        try:
            return wait_for("the guide page", lambda: GUIDE_TEXT in showing_names(window), 1.0)
        except JourneyFailure:
            return False

    # A cold start on a busy machine can take a while to answer its first key.
    wait_for("the guide page after Ctrl+Shift+/", typed_and_shown, 3 * STEP_TIMEOUT)
    log("Ctrl+Shift+/ opened the guide")
    screens.take("guide-by-keyboard")


def quit_through_menu(window, application, screens):
    menu = wait_for("the menu '文件'", lambda: find_showing(window, "文件"), STEP_TIMEOUT)
    click(menu)
    app_root = window.getApplication()
    quit_item = wait_for("the menu item '退出'",
                         lambda: find_showing(app_root, "退出", (pyatspi.ROLE_MENU_ITEM,)), STEP_TIMEOUT)
    screens.take("file-menu")
    click(quit_item)
    wait_for_exit(application, after="'退出'")


def journey(screens):
    with running_application(screens) as application:
        window = wait_for_window(application)
        screens.take("start")
        walk_pages(window, screens)
        guide_by_keyboard(window, screens)
        quit_through_menu(window, application, screens)


if __name__ == "__main__":
    sys.exit(run_journey(journey))
