#!/bin/bash
# Installs the built tree into a scratch DESTDIR, as a packager does, and checks what a desktop
# meets there: every file in its place and nothing else, the desktop file's Exec naming the
# installed application, the installed watcher confirming the installed application from its
# own place, and the desktop file and the AppStream metainfo passing their validators.
# Usage: check-installed-tree.sh BUILD_DIR PREFIX LIBEXECDIR_FROM_PREFIX
# Exits 77 (skipped) with the reason when a validator is not installed.
set -euo pipefail

usage="usage: check-installed-tree.sh BUILD_DIR PREFIX LIBEXECDIR_FROM_PREFIX"
build=${1:?$usage}
prefix=${2:?$usage}
libexecdir=${3:?$usage}

skip() {
    echo "SKIPPED: $*"
    exit 77
}
fail() {
    echo "FAILED: $*"
    exit 1
}
command -v desktop-file-validate >/dev/null || skip "desktop-file-validate is not installed (package desktop-file-utils)"
command -v appstreamcli >/dev/null || skip "appstreamcli is not installed (package appstream)"

scratch=$(mktemp -d /tmp/tarnwick-install.XXXXXX)
watcher_pid=
cleanup() {
    if [ -n "$watcher_pid" ]; then
        kill "$watcher_pid" 2>/dev/null || true
        wait "$watcher_pid" 2>/dev/null || true
    fi
    rm -rf "$scratch"
}
trap cleanup EXIT

# The staged desktop file is written into the build tree: one install at a time.
exec {lock}>"$build/.install-check.lock"
flock "$lock"
DESTDIR=$scratch/root cmake --install "$build" >"$scratch/install.log" || { cat "$scratch/install.log"; fail "cmake --install"; }

root=$scratch/root$prefix
desktop=share/applications/com.keddrin.pellamore.desktop
metainfo=share/metainfo/com.keddrin.pellamore.metainfo.xml
expected=(bin/tarnwick "$libexecdir/dovecrest" "$desktop" "$metainfo")
for size in 48 64 128 256 512; do
    expected+=("share/icons/hicolor/${size}x${size}/apps/com.keddrin.pellamore.png")
done
[ -d "$root" ] || fail "nothing was installed under $prefix"
# Every file of the list, and nothing that is not on it, nor anything outside the prefix.
diff -u <(printf '%s\n' "${expected[@]}" | sort) <(cd "$root" && find . \( -type f -o -type l \) -printf '%P\n' | sort) ||
    fail "the installed files differ from the list above"
outside=$(cd "$scratch/root" && find . \( -type f -o -type l \) -printf '/%P\n' | grep -v "^$prefix/" || true)
[ -z "$outside" ] || fail "installed outside $prefix: $outside"
for program in bin/tarnwick "$libexecdir/dovecrest"; do
    [ -x "$root/$program" ] || fail "$prefix/$program is not executable"
done
for icon in "$root"/share/icons/hicolor/*/apps/com.keddrin.pellamore.png; do
    cmp -s -n 8 "$icon" <(printf '\211PNG\r\n\032\n') || fail "$icon is not a PNG image"
done

exec_line=$(grep '^Exec=' "$root/$desktop")
[ "$exec_line" = "Exec=$prefix/bin/tarnwick" ] || fail "the desktop file says '$exec_line', not Exec=$prefix/bin/tarnwick"
grep -q '<launchable type="desktop-id">com.keddrin.pellamore.desktop</launchable>' "$root/$metainfo" ||
    fail "the metainfo does not launch com.keddrin.pellamore.desktop"

desktop-file-validate "$root/$desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$root/$metainfo" || fail "appstreamcli validate"

# The installed watcher, started from its installed place: with the tree bind-mounted over the
# prefix in a private mount namespace where that is allowed (root, or a user namespace), else
# from a second install whose prefix is a scratch folder. Confirmed, it goes on to watch the
# mount table (it holds /proc/self/mountinfo open); unconfirmed, it ends at once.
watch_from=
if [ -d "$prefix" ] && unshare --mount --propagation private true 2>/dev/null; then
    namespace=(unshare --mount --propagation private)
elif [ -d "$prefix" ] && unshare --user --map-root-user --mount --propagation private true 2>/dev/null; then
    namespace=(unshare --user --map-root-user --mount --propagation private)
else
    namespace=()
fi
if [ ${#namespace[@]} -gt 0 ]; then
    "${namespace[@]}" sh -c 'mount --bind "$1" "$2" && exec "$2/$3/dovecrest"' sh "$root" "$prefix" "$libexecdir" &
    watcher_pid=$!
    watch_from="$prefix/$libexecdir/dovecrest (the DESTDIR tree bound over $prefix)"
    application="$prefix/bin/tarnwick"
else
    cmake --install "$build" --prefix "$scratch/prefix" >"$scratch/install-prefix.log" ||
        { cat "$scratch/install-prefix.log"; fail "cmake --install --prefix"; }
    "$scratch/prefix/$libexecdir/dovecrest" &
    watcher_pid=$!
    watch_from="$scratch/prefix/$libexecdir/dovecrest"
    application="$scratch/prefix/bin/tarnwick"
fi
flock --unlock "$lock"

# Waits, at most 60 s, for a state: the watcher holds the mount table open (unshare execs the
# watcher in its own process), or it has ended.
holds_mount_table() {
    local fd
    for fd in /proc/"$watcher_pid"/fd/*; do
        case $(readlink "$fd" 2>/dev/null) in */mountinfo) return 0 ;; esac
    done
    return 1
}
confirmed=
deadline=$((SECONDS + 60))
while [ -z "$confirmed" ] && [ $SECONDS -lt $deadline ] && kill -0 "$watcher_pid" 2>/dev/null; do
    if holds_mount_table; then confirmed=1; fi
done
[ -n "$confirmed" ] || fail "the watcher $watch_from did not confirm the installed application (it ended or never watched)"
echo "installed tree under $prefix checked; $watch_from confirms $application"
