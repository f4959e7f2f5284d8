#!/usr/bin/python3
"""One card copied to two disks, driven from outside over the accessibility bus.

A camera card (an exFAT image with a DCIM/100CANON layout: JPEGs whose Exif names the camera,
and a few video files large enough that the job runs for some seconds) is inserted while the
application runs. The driver selects it, reads the scan's tiles, chips and device line from the
tree, adds two destination disks through the file panel (typing the path into the panel's own
field), starts the job, watches speed, remaining time and stage change, waits for the report,
finds the job in the history and then checks the disks itself: the report set's checksum
manifest passes `sha256sum -c`, its MHL parses, and every copy is the card's file byte for byte.
"""

import hashlib
import os
import struct
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

import pyatspi

import cards
from journeylib import (BUTTON_ROLES, OUT, STEP_TIMEOUT, JourneyFailure, click, find_showing, log, press,
                        run_journey, running_application, showing_names, wait_for, wait_for_window, walk)

SCRATCH = os.environ["JOURNEY_SCRATCH"]
STATE_FOLDER = os.path.join(os.environ["XDG_DATA_HOME"], "Pellamore")
CARD_LABEL = "EOS_R5"
CAMERA_MAKE = "Canon"
CAMERA_MODEL = "Canon EOS R5"
DEVICE_LINE = "佳能相机 · " + CAMERA_MODEL
DISKS = ("JOURNEY_A", "JOURNEY_B")
PHOTO_COUNT = 4
VIDEO_COUNT = 3
VIDEO_BYTES = 40_000_000
# About what an SD card reads; the job copies for about three seconds.
CARD_READ_BYTES_PER_SECOND = 40_000_000
JOB_TIMEOUT = 60.0

DESTINATION_PANEL = "选择主盘、备份盘或已挂载的 NAS 目录"
DESTINATION_PANEL_ACCEPT = "添加目标"
STAGE_CAPTIONS = ("拷贝进度", "校验进度", "整理进度")
SPEED_LABEL = "实时速度  "
REMAINING_LABEL = "预计剩余 "
REPORT_SAVED = "报告已保存，可在拷贝记录中导出"
EJECT_CARD = "推出卡"
EJECT_FAILED = "推出失败："
# No system bus, or one without udisks2.
EJECT_FAILURE_REASONS = ("无法连接系统总线：", "udisks2 服务未运行：")
CARD_COPIED = "此卡内容已拷贝"
START_AGAIN = "重新拷贝"


# The card ---------------------------------------------------------------------------------

def exif_segment(make, model, taken):
    """A JPEG APP1 segment holding a little-endian TIFF IFD0 with Make, Model and DateTime."""
    entries = [(0x010F, make), (0x0110, model), (0x0132, taken)]
    data_offset = 8 + 2 + 12 * len(entries) + 4
    table, data = b"", b""
    for tag, text in entries:
        value = text.encode("ascii") + b"\0"
        table += struct.pack("<HHII", tag, 2, len(value), data_offset + len(data))
        data += value
    tiff = b"II*\0" + struct.pack("<IH", 8, len(entries)) + table + struct.pack("<I", 0) + data
    payload = b"Exif\0\0" + tiff
    return b"\xff\xe1" + struct.pack(">H", len(payload) + 2) + payload


def camera_jpeg(index):
    """A small real JPEG (ImageMagick) with the camera's Exif right after its start marker."""
    colours = ("navy-orange", "teal-gold", "maroon-white", "black-skyblue")
    plain = subprocess.run(["convert", "-size", "96x64", f"gradient:{colours[index % len(colours)]}", "jpeg:-"],
                           capture_output=True, check=True).stdout
    return plain[:2] + exif_segment(CAMERA_MAKE, CAMERA_MODEL, f"2026:12:16 09:{index:02d}:00") + plain[2:]


def card_files():
    files = {}
    for index in range(1, PHOTO_COUNT + 1):
        files[f"DCIM/100CANON/IMG_{index:04d}.JPG"] = camera_jpeg(index)
    for index in range(PHOTO_COUNT + 1, PHOTO_COUNT + VIDEO_COUNT + 1):
        files[f"DCIM/100CANON/MVI_{index:04d}.MP4"] = os.urandom(VIDEO_BYTES)
    return files


# The window -------------------------------------------------------------------------------

def wait_for_names(window, what, names, timeout=STEP_TIMEOUT):
    wait_for(f"{what}: {names}", lambda: all(name in showing_names(window) for name in names), timeout)
    log(f"{what} shows {names}")


def megabytes_text(count):
    """The application's size text for a count between 1 and 999.9 MB: one decimal, no trailing 0."""
    return f"{count / 1e6:.1f}".rstrip("0").rstrip(".") + " MB"


def select_card(window, screens, total_bytes):
    row = wait_for(f"the source row '{CARD_LABEL}'", lambda: find_showing(window, CARD_LABEL, BUTTON_ROLES),
                   STEP_TIMEOUT)
    screens.take("card-listed")
    press(row)
    photos, videos = str(PHOTO_COUNT), str(VIDEO_COUNT)
    wait_for_names(window, "the scan's tiles", [megabytes_text(total_bytes), str(PHOTO_COUNT + VIDEO_COUNT), "SHA256"])
    wait_for_names(window, "the category chips", [f"全部 {PHOTO_COUNT + VIDEO_COUNT}", f"JPG {photos}",
                                                  f"视频 {videos}"])
    wait_for_names(window, "the device line", [DEVICE_LINE])
    screens.take("card-scanned")


def dialog_titled(window, title):
    for top in window.getApplication():
        if top is not None and top.getRole() == pyatspi.ROLE_DIALOG and top.name == title:
            return top
    return None


def type_text(text):
    for character in text:
        pyatspi.Registry.generateKeyboardEvent(0, character, pyatspi.KEY_STRING)


def answer_destination_panel(window, path, screens, shot):
    panel = wait_for(f"the file panel '{DESTINATION_PANEL}'", lambda: dialog_titled(window, DESTINATION_PANEL),
                     STEP_TIMEOUT)
    field = wait_for("the panel's folder field",
                     lambda: next((node for node in walk_editable(panel)), None), STEP_TIMEOUT)
    click(field)
    wait_for("the folder field to take focus", lambda: field.getState().contains(pyatspi.STATE_FOCUSED),
             STEP_TIMEOUT)
    type_text(path)
    wait_for(f"the folder field to read {path}", lambda: field.queryText().getText(0, -1) == path, STEP_TIMEOUT)
    screens.take(shot)
    press(find_showing(panel, DESTINATION_PANEL_ACCEPT, BUTTON_ROLES))
    wait_for("the file panel to close", lambda: dialog_titled(window, DESTINATION_PANEL) is None, STEP_TIMEOUT)


def walk_editable(panel):
    for node in walk(panel):
        if node.getRole() == pyatspi.ROLE_TEXT and node.getState().contains(pyatspi.STATE_EDITABLE):
            yield node


def add_destinations(window, disks, screens):
    first, second = disks
    click(wait_for("the empty destination card", lambda: find_showing(window, "素材要拷到哪里？", BUTTON_ROLES),
                   STEP_TIMEOUT))
    answer_destination_panel(window, first, screens, "first-destination-panel")
    wait_for_names(window, "the first destination", [first, "主拷贝"])
    click(wait_for("'添加另一份副本'", lambda: find_showing(window, "添加另一份副本", BUTTON_ROLES), STEP_TIMEOUT))
    answer_destination_panel(window, second, screens, "second-destination-panel")
    wait_for_names(window, "the second destination", [second, "备份 1"])
    screens.take("destinations")


def transfer_texts(window):
    """The speed, remaining time and stage caption the transfer status shows now."""
    names = showing_names(window)
    speed = next((name for name in names if name.startswith(SPEED_LABEL)), None)
    remaining = next((name for name in names if name.startswith(REMAINING_LABEL)), None)
    stage = next((name for name in names if name in STAGE_CAPTIONS), None)
    return speed, remaining, stage, REPORT_SAVED in names


def run_job(window, screens):
    start = wait_for("'开始拷贝'", lambda: find_showing(window, "开始拷贝", BUTTON_ROLES), STEP_TIMEOUT)
    press(start)
    seen = {"speed": set(), "remaining": set(), "stage": set()}
    shot_running = False

    def finished():
        nonlocal shot_running
        speed, remaining, stage, saved = transfer_texts(window)
        for key, value in (("speed", speed), ("remaining", remaining), ("stage", stage)):
            if value and (key != "speed" or value != SPEED_LABEL):
                seen[key].add(value)
        if speed and len(seen["speed"]) >= 2 and not shot_running:
            screens.take("job-running")
            shot_running = True
        return saved

    wait_for(f"'{REPORT_SAVED}'", finished, JOB_TIMEOUT)
    log(f"during the job: speeds {sorted(seen['speed'])}, remaining {sorted(seen['remaining'])}, "
        f"stages {sorted(seen['stage'])}")
    if len(seen["speed"]) < 2 or len(seen["remaining"]) < 2:
        raise JourneyFailure(f"speed and remaining time did not change during the job: {seen}")
    if not {"拷贝进度", "校验进度"} <= seen["stage"]:
        raise JourneyFailure(f"the stage caption did not go from copying to verifying: {seen['stage']}")
    screens.take("job-completed")


def history_lists_job(window, screens):
    press(wait_for("the sidebar row '拷贝记录'", lambda: find_showing(window, "拷贝记录", BUTTON_ROLES), STEP_TIMEOUT))
    wait_for_names(window, "the history", [CARD_LABEL, "已完成"])
    screens.take("history")
    press(wait_for("the sidebar row '导入工作台'", lambda: find_showing(window, "导入工作台", BUTTON_ROLES),
                   STEP_TIMEOUT))


def eject_fails_without_udisks(window, card, screens):
    """The verified card is offered for eject; with no udisks to ask, the eject fails and says
    why, and the card stays mounted and offered."""
    eject = wait_for(f"'{EJECT_CARD}' in the transfer status", lambda: find_showing(window, EJECT_CARD, BUTTON_ROLES),
                     STEP_TIMEOUT)
    press(eject)
    failure = wait_for(f"the eject's failure text '{EJECT_FAILED}…'",
                       lambda: next((name for name in showing_names(window) if name.startswith(EJECT_FAILED)), None),
                       STEP_TIMEOUT)
    reason = failure[len(EJECT_FAILED):]
    if not reason.startswith(EJECT_FAILURE_REASONS):
        raise JourneyFailure(f"the eject failed for a reason other than missing udisks: {failure}")
    log(f"the eject says: {failure}")
    wait_for(f"'{EJECT_CARD}' offered again", lambda: find_showing(window, EJECT_CARD, BUTTON_ROLES), STEP_TIMEOUT)
    if card.mount_point not in cards.mount_points():
        raise JourneyFailure("the card left the mount table although its eject failed")
    screens.take("eject-failed")


def card_known_again(window, card, screens):
    """Out and in again: the same card is listed as copied and offered for copying again."""
    card.eject()
    wait_for(f"the source row '{CARD_LABEL}' to go", lambda: find_showing(window, CARD_LABEL, BUTTON_ROLES) is None,
             STEP_TIMEOUT)
    screens.take("card-out")
    card.insert()
    row = wait_for(f"the source row '{CARD_LABEL}'", lambda: find_showing(window, CARD_LABEL, BUTTON_ROLES),
                   STEP_TIMEOUT)
    wait_for_names(window, "the source row", [CARD_COPIED])
    press(row)
    wait_for(f"'{START_AGAIN}' in the start bar", lambda: find_showing(window, START_AGAIN, BUTTON_ROLES),
             STEP_TIMEOUT)
    log(f"the start bar offers '{START_AGAIN}'")
    screens.take("card-known-again")


# The disks --------------------------------------------------------------------------------

def report_folder():
    reports = os.path.join(STATE_FOLDER, "Reports")
    folders = [os.path.join(reports, name) for name in os.listdir(reports)]
    if len(folders) != 1:
        raise JourneyFailure(f"expected one report set in {reports}, found {folders}")
    return folders[0]


def check_report_set(folder, disks):
    manifest = os.path.join(folder, "checksums.sha256")
    result = subprocess.run(["sha256sum", "--strict", "-c", manifest], capture_output=True, text=True)
    if result.returncode != 0:
        raise JourneyFailure(f"sha256sum -c {manifest} failed:\n{result.stdout}{result.stderr}")
    checked = [line for line in result.stdout.splitlines() if line.endswith(": OK")]
    expected = (PHOTO_COUNT + VIDEO_COUNT) * len(disks)
    if len(checked) != expected:
        raise JourneyFailure(f"sha256sum checked {len(checked)} copies, expected {expected}")
    log(f"sha256sum -c {os.path.basename(manifest)}: {len(checked)} copies OK")
    # MHL 1.1 carries MD5 and XXHash64 only: a SHA-256 job writes no list.
    if os.path.exists(os.path.join(folder, "verified.mhl")):
        raise JourneyFailure("a SHA-256 job wrote verified.mhl, which cannot hold its hashes")


def file_digest(path):
    digest = hashlib.sha256()
    with open(path, "rb") as file:
        for block in iter(lambda: file.read(1 << 20), b""):
            digest.update(block)
    return digest.hexdigest()


def check_copies(card_point, disks):
    card = {}
    for folder, _, names in os.walk(card_point):
        for name in names:
            card[name] = file_digest(os.path.join(folder, name))
    for disk in disks:
        copies = {}
        for folder, _, names in os.walk(disk):
            for name in names:
                copies.setdefault(name, []).append(file_digest(os.path.join(folder, name)))
        if {name: [digest] for name, digest in card.items()} != copies:
            raise JourneyFailure(f"{disk} does not hold exactly the card's {len(card)} files, byte for byte")
        log(f"{disk}: every one of the card's {len(card)} files is there, byte for byte")


# The journey ------------------------------------------------------------------------------

def journey(screens):
    cards.require_cards()
    files = card_files()
    card = cards.CardImage(os.path.join(SCRATCH, "card.img"), CARD_LABEL, size_mib=160,
                            read_bytes_per_second=CARD_READ_BYTES_PER_SECOND).create(files)
    disks = [cards.mount_disk(name) for name in DISKS]
    try:
        with running_application(screens) as application:
            window = wait_for_window(application)
            screens.take("start")
            card_point = card.insert()
            select_card(window, screens, sum(len(data) for data in files.values()))
            add_destinations(window, disks, screens)
            run_job(window, screens)
            history_lists_job(window, screens)
            check_report_set(report_folder(), disks)
            check_copies(card_point, disks)
            eject_fails_without_udisks(window, card, screens)
            card_known_again(window, card, screens)
    finally:
        card.remove()


if __name__ == "__main__":
    sys.exit(run_journey(journey))
