#!/bin/bash
# Runs a journey driver against the built application, the way a screen reader meets it:
# under its own Xvfb, in a private D-Bus session with a throw-away HOME and XDG folders, and,
# where we are root, in a private mount namespace whose /media and /mnt are empty tmpfs folders,
# so the cards and disks a journey mounts are seen by this run alone.
# Usage: run-journey.sh DRIVER APPLICATION OUTPUT_FOLDER [WATCHER]
# Exits 77 (skipped) with the reason when this machine lacks the pieces the run needs.
set -euo pipefail

usage="usage: run-journey.sh DRIVER APPLICATION OUTPUT_FOLDER [WATCHER]"
driver=${1:?$usage}
app=${2:?$usage}
out=${3:?$usage}
watcher=${4:-}
here=$(cd "$(dirname "$0")" && pwd)
python=/usr/bin/python3

if [ "${JOURNEY_MOUNT_NAMESPACE:-}" != 1 ] && [ "$(id -u)" = 0 ] && command -v unshare >/dev/null &&
    unshare --mount --propagation private true 2>/dev/null; then
    JOURNEY_MOUNT_NAMESPACE=1 exec unshare --mount --propagation private "$0" "$@"
fi
if [ "${JOURNEY_MOUNT_NAMESPACE:-}" = 1 ]; then
    for root in /media /mnt /run/media; do
        [ -d "$root" ] && mount -t tmpfs -o mode=0755 journey-media "$root"
    done
fi
export JOURNEY_MOUNT_NAMESPACE=${JOURNEY_MOUNT_NAMESPACE:-0}

skip() {
    echo "SKIPPED: $*"
    exit 77
}

command -v Xvfb >/dev/null || skip "Xvfb is not installed (package xvfb)"
command -v dbus-run-session >/dev/null || skip "dbus-run-session is not installed (package dbus)"
command -v gdbus >/dev/null || skip "gdbus is not installed (package libglib2.0-bin)"
command -v import >/dev/null || skip "import is not installed (package imagemagick)"
[ -x "$python" ] || skip "$python is missing"
"$python" -c 'import pyatspi' 2>/dev/null || skip "python3-pyatspi is not installed"
[ -x /usr/libexec/at-spi-bus-launcher ] || skip "the accessibility bus (at-spi2-core) is not installed"
[ -x "$app" ] || { echo "application $app is not built"; exit 1; }

scratch=$(mktemp -d /tmp/tarnwick-journey.XXXXXX)
xvfb_pid=
cleanup() {
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$scratch"
}
trap cleanup EXIT

rm -rf "$out"
mkdir -p "$out"

# Xvfb picks a free display itself and writes its number once it accepts clients.
exec {display_fd}<> <(:)
Xvfb -displayfd "$display_fd" -screen 0 1600x1000x24 -nolisten tcp -noreset >"$out/xvfb.log" 2>&1 &
xvfb_pid=$!
display=
read -r -t 20 -u "$display_fd" display || true
exec {display_fd}>&-
[ -n "$display" ] || { echo "Xvfb did not start:"; cat "$out/xvfb.log"; exit 1; }
export DISPLAY=:$display

mkdir -p "$scratch"/{home,config,data,cache,state,runtime}
chmod 700 "$scratch/runtime"
export HOME=$scratch/home
export XDG_CONFIG_HOME=$scratch/config
export XDG_DATA_HOME=$scratch/data
export XDG_CACHE_HOME=$scratch/cache
export XDG_STATE_HOME=$scratch/state
export XDG_RUNTIME_DIR=$scratch/runtime
# Without it a screen-reader flag would persist in the home folder between runs.
export GSETTINGS_BACKEND=memory
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS

export JOURNEY_APP=$app
export JOURNEY_OUT=$out
export JOURNEY_WATCHER=$watcher
export JOURNEY_SCRATCH=$scratch
# Not exec'd: the cleanup above must still stop Xvfb and remove the scratch folder afterwards.
status=0
dbus-run-session -- bash -c '
    set -e
    # Asking the session bus for the accessibility bus starts it (and its registry).
    gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
        --method org.a11y.Bus.GetAddress >/dev/null
    exec "$0" "$1"
 ' "$python" "$here/$driver" || status=$?
exit "$status"
