#!/usr/bin/python3
"""One camera card from the watcher to two verified disks, driven from outside over the
accessibility bus as a person meets it.

With the application closed the card-mount watcher runs (journey-watcher: the real watcher with
a loop device taken for a card in a slot). Inserting the card opens the application; a second
card inserted while it runs raises its window and starts no second copy. The card (an exFAT
image laid out as DCIM/100CANON: JPEGs whose Exif names the camera and three videos, read at a
card's speed) is selected and its scan read back: tiles, chips, device line. Two disks are
added through the file panel, answered by typing into its own field; the job runs in MD5 while
speed, remaining time and stage change, ends with "报告已保存…" and shows in the history. The
driver then checks the disks itself: `md5sum -c` on the report set's manifest, the MHL parsed
and matched against the disks, every copy byte for byte the card's. The verified card is
offered for eject, which fails without udisks and says why; out and in again it is listed as
already copied, and copying it again finds every copy in place (`sha256sum -c` on that job's
manifest). The application, no child of the driver, is found by its executable and stopped.
"""

import contextlib
import hashlib
import os
import shutil
import signal
import struct
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

import pyatspi

import cards
from journeylib import (APP, BUTTON_ROLES, OUT, STARTUP_TIMEOUT, STEP_TIMEOUT, WINDOW_TITLE, JourneyFailure,
                        JourneySkipped, application_environment, click, file_digest, find_showing, find_window,
                        log, press, run_journey, showing_names, wait_for, walk)

SCRATCH = os.environ["JOURNEY_SCRATCH"]
STATE_FOLDER = os.path.join(os.environ["XDG_DATA_HOME"], "Pellamore")
CARD_LABEL = "EOS_R5"
SECOND_CARD_LABEL = "EOS_R6"
CAMERA_MAKE = "Canon"
CAMERA_MODEL = "Canon EOS R5"
DEVICE_LINE = "佳能相机 · " + CAMERA_MODEL
DISKS = ("JOURNEY_A", "JOURNEY_B")
PHOTO_COUNT = 4
VIDEO_COUNT = 3
VIDEO_BYTES = 40_000_000
# A slow SD card: the job copies for about eight seconds, so that the transfer status changes
# several times between looks at the window also on a machine busy with other tests (each look
# walks the window's whole tree on the bus).
CARD_READ_BYTES_PER_SECOND = 16_000_000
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
VERIFICATION_PICKER = "校验算法"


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


def second_card_files():
    return {"DCIM/100CANON/IMG_0101.JPG": camera_jpeg(0)}


# The watcher and the application it opens --------------------------------------------------

@contextlib.contextmanager
def watcher_running(program):
    """The watcher, from the moment it holds the mount table's baseline until it is stopped by
    closing its standard input. The application it starts inherits its environment and output."""
    log_path = os.path.join(OUT, "watcher.log")
    with open(log_path, "w") as log_file:
        watcher = subprocess.Popen([program, os.path.realpath(APP)], stdin=subprocess.PIPE, stdout=log_file,
                                   stderr=subprocess.STDOUT, env=application_environment())

    def watching():
        if watcher.poll() is not None:
            raise JourneyFailure(f"the watcher ended early with status {watcher.returncode}")
        with open(log_path) as output:
            return "watching" in output.read().split()

    try:
        wait_for("the watcher to read the mount table", watching, STEP_TIMEOUT)
        log("the watcher is running")
        yield watcher
    finally:
        watcher.stdin.close()
        try:
            watcher.wait(timeout=STEP_TIMEOUT)
        except subprocess.TimeoutExpired:
            watcher.kill()
            watcher.wait()
            raise JourneyFailure("the watcher did not stop when its input closed")


def application_processes():
    """The process ids running the application's executable (children or not) in this run's
    mount namespace: another journey's application is none of them."""
    executable = os.path.realpath(APP)
    namespace = os.readlink("/proc/self/ns/mnt")
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            if os.readlink(f"/proc/{entry}/exe") == executable and \
                    os.readlink(f"/proc/{entry}/ns/mnt") == namespace:
                found.append(int(entry))
        except OSError:
            pass  # gone, a zombie, or not ours to read
    return found


@contextlib.contextmanager
def applications_stopped_at_end(screens):
    """Every process of the application is stopped at the end; a failure keeps a screenshot."""
    try:
        yield
    except JourneyFailure:
        if application_processes():
            screens.take("failure")
        raise
    finally:
        for pid in application_processes():
            with contextlib.suppress(ProcessLookupError):
                os.kill(pid, signal.SIGKILL)
        wait_for("every application process to end", lambda: not application_processes(), STEP_TIMEOUT)


def opened_by_watcher(card, screens):
    """Inserting the card opens the application: its one process and its window."""
    if application_processes():
        raise JourneyFailure("the application runs before the card is inserted")
    card.insert()
    pids = wait_for("the watcher to open the application", application_processes, STARTUP_TIMEOUT)
    if len(pids) != 1:
        raise JourneyFailure(f"the watcher started {len(pids)} application processes: {pids}")
    pid = pids[0]
    window = wait_for(f"the window '{WINDOW_TITLE}' of process {pid}", lambda: find_window(pid), STARTUP_TIMEOUT)
    log(f"the watcher opened the application (process {pid}) and its window")
    screens.take("opened-by-watcher")
    return pid, window


def stacking_order():
    """The names of the display's top-level windows, top first (xwininfo's order). Qt's hidden
    helper window shares the main window's title but has no class: it counts as None."""
    listing = subprocess.run(["xwininfo", "-root", "-children"], capture_output=True, text=True, check=True).stdout
    names = []
    for line in listing.splitlines():
        fields = line.strip().split('"')
        if fields[0].startswith("0x") and len(fields) >= 3:
            name, classed = fields[1], not fields[2].startswith(": ()")
            names.append(name if classed or name != WINDOW_TITLE else None)
    return names


def is_above(name, other):
    order = stacking_order()
    return name in order and other in order and order.index(name) < order.index(other)


COVER_NAME = "journey-cover"


def second_card_raises_window(pid, window, second, screens):
    """A window of another program covers the application's; a second card makes the watcher
    start the application again, whose new process hands the request to the running one and
    ends: the window comes to the top and the one process is still the only one."""
    cover = subprocess.Popen(["xev", "-name", COVER_NAME, "-geometry", "1600x1000+0+0"], stdout=subprocess.DEVNULL)
    try:
        wait_for("the covering window on top", lambda: is_above(COVER_NAME, WINDOW_TITLE), STEP_TIMEOUT)
        screens.take("window-covered")
        second.insert()
        wait_for("the application's window raised above the cover", lambda: is_above(WINDOW_TITLE, COVER_NAME),
                 STARTUP_TIMEOUT)
        wait_for("the second card in the source list",
                 lambda: find_showing(window, SECOND_CARD_LABEL, BUTTON_ROLES), STEP_TIMEOUT)
        wait_for("one application process", lambda: application_processes() == [pid], STEP_TIMEOUT)
        log(f"the second card raised the window; process {pid} is still the only one")
        screens.take("window-raised")
    finally:
        cover.kill()
        cover.wait()
    second.eject()
    wait_for("the second card to leave the source list",
             lambda: find_showing(window, SECOND_CARD_LABEL, BUTTON_ROLES) is None, STEP_TIMEOUT)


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
    wait_for_names(window, "the scan's tiles",
                   [megabytes_text(total_bytes), str(PHOTO_COUNT + VIDEO_COUNT), "SHA256"])
    wait_for_names(window, "the category chips", [f"全部 {PHOTO_COUNT + VIDEO_COUNT}", f"JPG {photos}",
                                                  f"视频 {videos}"])
    wait_for_names(window, "the device line", [DEVICE_LINE])
    screens.take("card-scanned")


def dialog_titled(window, title):
    for top in window.getApplication():
        if top is not None and top.getRole() == pyatspi.ROLE_DIALOG and top.name == title:
            return top
    return None


# X11's Control mask and the keysym of "a": Ctrl+A selects a field's whole text.
CONTROL_MASK = 1 << 2
KEYSYM_A = 0x61


def type_into(field, text):
    """Types text into a field as a person does, watching it: each key after the field shows the
    ones before it. The file panel selects the entries a typed path names, and when its completion
    list holds the keyboard at that moment it writes the selected names over the field (seen on a
    busy two-core machine: '"mnt" "JOURNEY_A"'); a person then clicks the field, selects its text
    and types the path again, and so does this."""
    def reads(expected):
        return field.queryText().getText(0, -1) == expected

    def typed():
        click(field)
        try:
            wait_for("the folder field to take focus", lambda: field.getState().contains(pyatspi.STATE_FOCUSED),
                     STEP_TIMEOUT)
            pyatspi.Registry.generateKeyboardEvent(CONTROL_MASK, None, pyatspi.KEY_LOCKMODIFIERS)
            try:
                pyatspi.Registry.generateKeyboardEvent(KEYSYM_A, None, pyatspi.KEY_SYM)
            finally:
                pyatspi.Registry.generateKeyboardEvent(CONTROL_MASK, None, pyatspi.KEY_UNLOCKMODIFIERS)
            for count, character in enumerate(text, start=1):
                pyatspi.Registry.generateKeyboardEvent(0, character, pyatspi.KEY_STRING)
                wait_for(f"the folder field to read {text[:count]}", lambda: reads(text[:count]), STEP_TIMEOUT / 3)
        except JourneyFailure as failure:
            log(f"{failure}; the field reads {field.queryText().getText(0, -1)!r}: typing it again")
            return False
        return reads(text)

    wait_for(f"the folder field to read {text}", typed, 3 * STEP_TIMEOUT)


def answer_destination_panel(window, path, screens, shot):
    panel = wait_for(f"the file panel '{DESTINATION_PANEL}'", lambda: dialog_titled(window, DESTINATION_PANEL),
                     STEP_TIMEOUT)
    field = wait_for("the panel's folder field",
                     lambda: next((node for node in walk_editable(panel)), None), STEP_TIMEOUT)
    type_into(field, path)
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
    measured = [text for text in seen["speed"] if text.endswith(" MB/s")]
    estimated = [text for text in seen["remaining"] if any(c.isdigit() for c in text)]
    if len(seen["speed"]) < 2 or not measured or len(estimated) < 2:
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
    eject = wait_for(f"'{EJECT_CARD}' in the transfer status",
                     lambda: find_showing(window, EJECT_CARD, BUTTON_ROLES), STEP_TIMEOUT)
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


def choose_verification(window, label, screens):
    """Picks a verification algorithm from the picker's list, as a person clicks it."""
    picker = wait_for(f"the picker '{VERIFICATION_PICKER}'",
                      lambda: find_showing(window, VERIFICATION_PICKER, (pyatspi.ROLE_COMBO_BOX,)), STEP_TIMEOUT)
    click(picker)
    choice = wait_for(f"the choice '{label}'", lambda: next(
        (node for node in walk(window) if node.name == label and node.getRole() != pyatspi.ROLE_COMBO_BOX), None),
        STEP_TIMEOUT)
    screens.take("verification-choices")
    click(choice)
    wait_for_names(window, "the verification tile", [label.upper()])
    wait_for("the choices to close",
             lambda: find_showing(window, label, (pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_MENU_ITEM)) is None,
             STEP_TIMEOUT)


def copy_again(window, screens):
    """The copied card copied again to the same disks: every copy is found in place, compared
    with the card by SHA-256 and kept."""
    press(wait_for(f"'{START_AGAIN}'", lambda: find_showing(window, START_AGAIN, BUTTON_ROLES), STEP_TIMEOUT))
    wait_for("the second job to start", lambda: find_showing(window, "拷贝进行中", BUTTON_ROLES), STEP_TIMEOUT)
    wait_for(f"'{REPORT_SAVED}' after the second job", lambda: REPORT_SAVED in showing_names(window), JOB_TIMEOUT)
    copies = (PHOTO_COUNT + VIDEO_COUNT) * len(DISKS)
    outcome = f"0 个文件副本已拷贝，{copies} 个已复核跳过。"
    wait_for(f"the message '{outcome}…'",
             lambda: any(name.startswith(outcome) for name in showing_names(window)), STEP_TIMEOUT)
    log(f"copying again: {outcome}")
    screens.take("copied-again")


# The disks --------------------------------------------------------------------------------

def report_folders():
    """The report sets in the state folder, oldest first."""
    reports = os.path.join(STATE_FOLDER, "Reports")
    return sorted((os.path.join(reports, name) for name in os.listdir(reports)),
                  key=lambda folder: os.path.getmtime(os.path.join(folder, "report.json")))


def check_manifest(folder, manifest_name, tool, disks):
    """The report set's checksum manifest, checked by the GNU tool itself: every copy on every
    disk passes."""
    manifest = os.path.join(folder, manifest_name)
    if not os.path.exists(manifest):
        raise JourneyFailure(f"the report set has no {manifest_name}: {sorted(os.listdir(folder))}")
    result = subprocess.run([tool, "--strict", "-c", manifest], capture_output=True, text=True)
    if result.returncode != 0:
        raise JourneyFailure(f"{tool} -c {manifest} failed:\n{result.stdout}{result.stderr}")
    checked = [line for line in result.stdout.splitlines() if line.endswith(": OK")]
    expected = (PHOTO_COUNT + VIDEO_COUNT) * len(disks)
    if len(checked) != expected or not all(line.startswith(tuple(disks)) for line in checked):
        raise JourneyFailure(f"{tool} checked {len(checked)} copies, expected {expected} on {disks}")
    log(f"{tool} -c {manifest_name}: {len(checked)} copies OK")


def check_mhl(folder, disks):
    """verified.mhl is MHL 1.1 XML naming every copy with its size and its MD5, which the
    driver computes again from the disk."""
    root = ElementTree.parse(os.path.join(folder, "verified.mhl")).getroot()
    if root.tag != "hashlist" or root.get("version") != "1.1":
        raise JourneyFailure(f"verified.mhl is no MHL 1.1 hash list: <{root.tag} {root.attrib}>")
    entries = root.findall("hash")
    expected = (PHOTO_COUNT + VIDEO_COUNT) * len(disks)
    if len(entries) != expected:
        raise JourneyFailure(f"verified.mhl lists {len(entries)} copies, expected {expected}")
    for entry in entries:
        path = entry.findtext("file")
        if not path.startswith(tuple(disks)) or int(entry.findtext("size")) != os.path.getsize(path) or \
                entry.findtext("md5") != file_digest(path, hashlib.md5):
            raise JourneyFailure(f"verified.mhl's entry for {path} does not describe the file on the disk")
    log(f"verified.mhl parses: MHL 1.1, {len(entries)} copies whose size and MD5 match the disks")


def check_copies(card_point, disks):
    """Each disk holds exactly the card's files (by name, wherever its folders put them), each
    byte for byte the card's."""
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
    watcher_program = os.environ.get("JOURNEY_WATCHER")
    if not watcher_program:
        raise JourneySkipped("no watcher program was given (run-journey.sh's WATCHER)")
    for tool in ("xev", "xwininfo"):
        if shutil.which(tool) is None:
            raise JourneySkipped(f"{tool} is not installed (package x11-utils)")
    files = card_files()
    card = cards.CardImage(os.path.join(SCRATCH, "card.img"), CARD_LABEL, size_mib=160,
                            read_bytes_per_second=CARD_READ_BYTES_PER_SECOND).create(files)
    second = cards.CardImage(os.path.join(SCRATCH, "second.img"), SECOND_CARD_LABEL).create(second_card_files())
    disks = [cards.mount_disk(name) for name in DISKS]
    try:
        with applications_stopped_at_end(screens):
            with watcher_running(watcher_program):
                pid, window = opened_by_watcher(card, screens)
                second_card_raises_window(pid, window, second, screens)
            card_point = card.mount_point
            select_card(window, screens, sum(len(data) for data in files.values()))
            add_destinations(window, disks, screens)
            # MD5, so that the report set's MHL 1.1 list, which carries MD5 and XXHash64 only,
            # holds the copies.
            choose_verification(window, "MD5", screens)
            run_job(window, screens)
            history_lists_job(window, screens)
            first_report = report_folders()[-1]
            check_manifest(first_report, "checksums.md5", "md5sum", disks)
            check_mhl(first_report, disks)
            check_copies(card_point, disks)
            eject_fails_without_udisks(window, card, screens)
            card_known_again(window, card, screens)
            copy_again(window, screens)
            second_report = report_folders()[-1]
            if second_report == first_report:
                raise JourneyFailure("copying again wrote no report set of its own")
            check_manifest(second_report, "checksums.sha256", "sha256sum", disks)
            check_copies(card_point, disks)
    finally:
        card.remove()
        second.remove()


if __name__ == "__main__":
    sys.exit(run_journey(journey))
