#!/usr/bin/python3
"""A card pulled halfway through a job, a stranger in its slot, and quitting during a job.

The crew's settings carry over from yesterday: two destination disks (tmpfs volumes under
/mnt) are in the settings file before the application starts. Everything else goes through
the window, over the accessibility bus:
  1. a card (an exFAT image in a camera layout) is inserted, selected, scanned and copied; it is
     pulled while the copy is under way, the job waits for it, the same card goes back in, the
     job resumes and completes, and every copy is byte-identical to the card;
  2. a second card is pulled during its job, and a different card with the same label goes in
     its place: the waiting job fails with the identity text, tried again it is refused at its
     start, and nothing of the stranger is copied;
  3. quitting during a third job asks; "继续拷贝" lets the copy go on; quitting again with
     "终止任务并退出" ends it as cancelled, with its report, and the application exits 0 (the
     card stalls while each question is open, so the job is still under way at the answer).
"""

import json
import os
import sys

import pyatspi

from cards import CardImage, mount_disk, require_cards
from journeylib import (BUTTON_ROLES, STEP_TIMEOUT, JourneyFailure, click, file_digest, find_showing, is_showing, log,
                        press, run_journey, running_application, showing_names, wait_for, wait_for_exit,
                        wait_for_window)

SCRATCH = os.environ["JOURNEY_SCRATCH"]
STATE_FOLDER = os.path.join(os.environ["XDG_DATA_HOME"], "Pellamore")
DISKS = ("BackupA", "BackupB")
# A job over a card of these clips lasts long enough to be caught half way.
CLIP_MEBIBYTES = (24, 36, 28, 40, 22, 32)
JOB_TIMEOUT = 60.0

# The window's texts (Runner/RunnerTexts.h, Views/Workbench/WorkbenchTexts.h, Views/Pages/PageTexts.h).
START = "开始拷贝"
WAITING_PHASE = "等待设备重连 · 已完成文件将重新复核"
WAITING_LABEL = "等待设备重连"
RESUMED_DETAIL = "设备已连接，复核恢复"
VERIFIED_PHASE = "所选范围的全部副本已通过 SHA256 校验"
REPORT_SAVED = "报告已保存，可在拷贝记录中导出"
RECONNECT_MISMATCH = "重新连接的存储卷身份不匹配，请接回原存储卡和目标盘。"
IDENTITY_MISMATCH = "存储卷身份与原队列不一致，请接回原设备。"
RETRY = "重试 / 继续"
START_BUSY = "拷贝进行中"
QUIT_MENU = "文件"
QUIT_ITEM = "退出"
QUIT_TITLE = "拷贝仍在进行"
KEEP_COPYING = "继续拷贝"
STOP_AND_QUIT = "终止任务并退出"
HISTORY_STOPPED = "已终止"
QUEUE_PAGE = "任务队列"
INGEST_PAGE = "导入工作台"
TEMPORARY_PREFIX = ".Fennoway-"


def clips(first_number, mebibytes=CLIP_MEBIBYTES):
    """A camera's clips, {"DCIM/100CANON/MVI_0101.MP4": bytes}, numbered from first_number:
    random content, every mebibyte of it different."""
    out = {}
    for number, size in enumerate(mebibytes, start=first_number):
        block = os.urandom(1024 * 1024)
        data = b"".join(index.to_bytes(8, "little") + block[8:] for index in range(size))
        out[f"DCIM/100CANON/MVI_{number:04d}.MP4"] = data
    return out


def seed_settings(disks):
    """Yesterday's settings: the destination disks, everything else as the application left it."""
    os.makedirs(STATE_FOLDER, exist_ok=True)
    with open(os.path.join(STATE_FOLDER, "settings.json"), "w") as settings:
        json.dump({"targets": [{"path": disk} for disk in disks]}, settings)


def files_below(folder):
    """Every regular file below folder: {path: file name}."""
    found = {}
    for root, _, names in os.walk(folder):
        for name in names:
            found[os.path.join(root, name)] = name
    return found


# The window.

def go_to_page(window, row_name):
    row = wait_for(f"the sidebar row '{row_name}'", lambda: find_showing(window, row_name, BUTTON_ROLES),
                   STEP_TIMEOUT)
    press(row)
    wait_for(f"the page '{row_name}'", lambda: row.getState().contains(pyatspi.STATE_CHECKED), STEP_TIMEOUT)


def wait_for_text(window, text, what=None, timeout=STEP_TIMEOUT):
    wait_for(what or f"'{text}' in the window", lambda: text in showing_names(window), timeout)


def enabled_button(window, name):
    node = find_showing(window, name, BUTTON_ROLES)
    return node if node is not None and node.getState().contains(pyatspi.STATE_ENABLED) else None


def select_and_start(window, card):
    """On the ingest page: selects the card in the source list (which scans it) and starts the
    job once the scan is done."""
    source = wait_for(f"the card '{card.label}' in the source list",
                      lambda: find_showing(window, card.label, BUTTON_ROLES), STEP_TIMEOUT)
    press(source)
    start = wait_for(f"'{START}' enabled after the scan of {card.label}", lambda: enabled_button(window, START),
                     STEP_TIMEOUT)
    press(start)


def disk_files(disks):
    return {path for disk in disks for path in files_below(disk)}


def disk_contents(disks):
    """{path: digest} of every file on the disks."""
    return {path: file_digest(path) for path in disk_files(disks)}


def wait_for_copy_under_way(disks, before):
    """Waits for the job to put a first file on a destination disk beside those held before."""
    wait_for("the copy to put a first file on a destination disk", lambda: disk_files(disks) - before,
             STEP_TIMEOUT)


# The checks on the disks.

def copies_of(disks, name):
    return [path for disk in disks for path, found in files_below(disk).items() if found == name]


def expect_identical_copies(card, disks):
    """Every file of the card (read from its image after the run) has one identical copy on each
    disk, and no temporary is left."""
    for relative in card.files:
        name = os.path.basename(relative)
        expected = file_digest(os.path.join(card.mount_point, relative))
        for disk in disks:
            copies = copies_of([disk], name)
            if len(copies) != 1:
                raise JourneyFailure(f"{disk} holds {len(copies)} copies of {name}, not one")
            if file_digest(copies[0]) != expected:
                raise JourneyFailure(f"the copy {copies[0]} differs from {relative} on the card")
    temporaries = [path for disk in disks for path, name in files_below(disk).items()
                   if name.startswith(TEMPORARY_PREFIX)]
    if temporaries:
        raise JourneyFailure(f"temporaries left on the disks: {temporaries}")
    log(f"every file of {card.label} has one identical copy on each of {len(disks)} disks")


# The journey.

def make_card(name, label, first_number, mebibytes=CLIP_MEBIBYTES):
    """A card of clips numbered from first_number; card.files names its files."""
    card = CardImage(os.path.join(SCRATCH, f"{name}.img"), label, size_mib=sum(mebibytes) + 64)
    files = clips(first_number, mebibytes)
    card.create(files)
    card.files = sorted(files)
    return card


def start_and_pull(window, screens, card, disks, step):
    """Starts the card's job, pulls the card while the copy runs and waits for the job to wait."""
    before = disk_files(disks)
    select_and_start(window, card)
    wait_for_copy_under_way(disks, before)
    # The pull comes while the copy runs; the window shows the running job for a moment after.
    running = screens.begin(f"{step}-running")
    card.pull()
    running.finish()
    wait_for_text(window, WAITING_PHASE, f"the job of {card.label} to wait for the pulled card")
    log(f"the job of {card.label} waits for its card")
    screens.take(f"{step}-waiting")


def pull_and_resume(window, screens, card, disks):
    """Step 6: the card is pulled halfway, goes back in, and the job resumes and completes."""
    start_and_pull(window, screens, card, disks, "first")
    go_to_page(window, QUEUE_PAGE)
    wait_for_text(window, WAITING_LABEL, "the queue row to show the wait")
    screens.take("first-waiting-queue")
    card.insert()
    wait_for_text(window, RESUMED_DETAIL, "the job to resume once the card is back")
    log("the job resumed with the card back")
    screens.take("first-resumed")
    go_to_page(window, INGEST_PAGE)
    wait_for_text(window, REPORT_SAVED, "the job to complete", JOB_TIMEOUT)
    wait_for_text(window, VERIFIED_PHASE)
    screens.take("first-complete")
    expect_identical_copies(card, disks)


def stranger_in_the_slot(window, screens, card, stranger, disks):
    """Step 7: the card is pulled during its job and another card with its label goes in its
    place: the waiting job fails and nothing more reaches the disks."""
    start_and_pull(window, screens, card, disks, "second")
    held = disk_contents(disks)
    stranger.insert()
    wait_for_text(window, RECONNECT_MISMATCH, "the waiting job to refuse the other card")
    log("the waiting job refused the other card with the same label")
    screens.take("second-refused")
    go_to_page(window, QUEUE_PAGE)
    wait_for_text(window, RECONNECT_MISMATCH, "the queue row to name the refusal")
    screens.take("second-refused-queue")
    # Tried again with the other card still in, the job is refused at its start.
    press(wait_for(f"the button '{RETRY}'", lambda: find_showing(window, RETRY, BUTTON_ROLES), STEP_TIMEOUT))
    wait_for_text(window, IDENTITY_MISMATCH, "the job tried again to be refused at its start")
    log("the job tried again with the other card in is refused at its start")
    screens.take("second-retry-refused")
    go_to_page(window, INGEST_PAGE)
    after = disk_contents(disks)
    if after != held:
        changed = sorted(set(after.items()) ^ set(held.items()))
        raise JourneyFailure(f"the disks changed after the other card came: {changed}")
    strangers = {file_digest(os.path.join(stranger.mount_point, relative)) for relative in stranger.files}
    copied = [path for path, sha in after.items() if sha in strangers]
    if copied:
        raise JourneyFailure(f"files of the other card were copied: {copied}")
    log("nothing of the other card reached the disks")


def question_window(window):
    """The application's question window (the message box over the main window), if it shows."""
    for other in window.getApplication():
        if other is not None and other.getRole() == pyatspi.ROLE_ALERT and is_showing(other):
            return other
    return None


def ask_to_quit(window):
    """Quits through the File menu while a job runs: gives the question's window."""
    click(wait_for(f"the menu '{QUIT_MENU}'", lambda: find_showing(window, QUIT_MENU), STEP_TIMEOUT))
    item = wait_for(f"the menu item '{QUIT_ITEM}'",
                    lambda: find_showing(window, QUIT_ITEM, (pyatspi.ROLE_MENU_ITEM,)), STEP_TIMEOUT)
    click(item)
    question = wait_for("the question whether to stop the job and quit", lambda: question_window(window),
                        STEP_TIMEOUT)
    names = showing_names(question)
    if not {QUIT_TITLE, KEEP_COPYING, STOP_AND_QUIT} <= names:
        raise JourneyFailure(f"the question shows {sorted(names)}")
    wait_for("the menu to close behind the question",
             lambda: find_showing(window, QUIT_ITEM, (pyatspi.ROLE_MENU_ITEM,)) is None, STEP_TIMEOUT)
    return question


def answer(question, button_name):
    press(wait_for(f"the button '{button_name}'", lambda: find_showing(question, button_name, BUTTON_ROLES),
                   STEP_TIMEOUT))


def newest_history_entry():
    with open(os.path.join(STATE_FOLDER, "history.json")) as history:
        return json.load(history)[0]


def report_status(report_path):
    with open(report_path) as report:
        return json.load(report)["report"]["status"]


def quit_during_a_job(window, application, screens, card, disks):
    """Step 8: quitting during a job asks; keeping on lets the copy go on; stopping ends the job
    as cancelled, with its report, and the application exits.

    While a question is open the card stalls (a slow card): the job is then still under way
    when the answer comes, however fast this machine copies."""
    before = disk_files(disks)
    select_and_start(window, card)
    wait_for_copy_under_way(disks, before)
    with card.stalled():
        question = ask_to_quit(window)
        screens.take("third-quit-question")
        answer(question, KEEP_COPYING)
        wait_for("the question to close", lambda: question_window(window) is None, STEP_TIMEOUT)
        if find_showing(window, START_BUSY, BUTTON_ROLES) is None:
            raise JourneyFailure(f"after '{KEEP_COPYING}' the job no longer runs")
        held = disk_files(disks)
    wait_for("the copy to go on after the answer", lambda: disk_files(disks) - held, STEP_TIMEOUT)
    log("the job goes on after the question")
    with card.stalled():
        screens.take("third-kept-copying")
        question = ask_to_quit(window)
        screens.take("third-quit-again")
        answer(question, STOP_AND_QUIT)
    wait_for_exit(application, after=f"'{STOP_AND_QUIT}'")
    entry = newest_history_entry()
    if entry["source"] != card.mount_point or entry["status"] != HISTORY_STOPPED:
        raise JourneyFailure(f"the newest history entry is {entry['source']} '{entry['status']}'")
    status = report_status(entry["reportPath"])
    if status != "cancelled":
        raise JourneyFailure(f"the report of the stopped job says '{status}'")
    temporaries = [path for path in disk_files(disks) if os.path.basename(path).startswith(TEMPORARY_PREFIX)]
    if temporaries:
        raise JourneyFailure(f"the stopped job left temporaries: {temporaries}")
    log("the stopped job is in the history as stopped, its report says cancelled")


def take_out(card):
    """Unmounts the card cleanly once the application has let go of it (a card check may still
    read it after a job), as the desktop would on a second try."""
    def ejected():
        try:
            card.eject()
        except JourneyFailure:
            return False
        return True

    wait_for(f"the card {card.label} to unmount", ejected, STEP_TIMEOUT)


def put_away(cards):
    """Takes out every card still in, however the journey ended: no reader daemon and no loop
    device outlives the run."""
    for card in cards:
        try:
            card.eject()
        except JourneyFailure:
            card.pull()


def journey(screens):
    require_cards()
    disks = [mount_disk(name, size_mib=1024) for name in DISKS]
    seed_settings(disks)
    cards = []
    try:
        first = make_card("first", "EOS_DIGITAL", 1)
        second = make_card("second", "CAM_B", 101)
        # Another camera's card formatted with the same label, its clips under the same names.
        stranger = make_card("stranger", "CAM_B", 101, (8, 8))
        third = make_card("third", "CAM_C", 201, (40,) * 8)
        cards = [first, second, stranger, third]
        first.insert()
        with running_application(screens) as application:
            window = wait_for_window(application)
            screens.take("start")
            pull_and_resume(window, screens, first, disks)
            take_out(first)
            second.insert()
            stranger_in_the_slot(window, screens, second, stranger, disks)
            take_out(stranger)
            third.insert()
            quit_during_a_job(window, application, screens, third, disks)
    finally:
        put_away(cards)


if __name__ == "__main__":
    sys.exit(run_journey(journey))
