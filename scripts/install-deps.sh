#!/usr/bin/env bash
# Installs every Debian package Tarnwick needs to build, run and test.
# This is the project's only list of packages. Safe to run again: it only calls apt-get
# when something is missing, and then runs `apt-get update` once.
# With --packaging it also installs what scripts/package.sh needs to build the Debian package.
set -euo pipefail

packages=(
  # toolchain
  cmake ninja-build g++ pkg-config clang libclang-rt-dev llvm lld
  # copy engine
  libssl-dev nlohmann-json3-dev libicu-dev
  # reports
  libcairo2-dev libpango1.0-dev fonts-noto-cjk
  # device recognition and media information
  libexiv2-dev libavformat-dev libavutil-dev libavcodec-dev
  # application model and platform layer
  qt6-base-dev qt6-declarative-dev libudev-dev libblkid-dev libcanberra-dev sound-theme-freedesktop
  # the window: Qt Quick modules loaded at run time, qmllint, image formats, icon font
  qt6-declarative-dev-tools qml6-module-qtqml qml6-module-qtquick qml6-module-qtquick-controls
  qml6-module-qtquick-templates qml6-module-qtquick-layouts qml6-module-qtquick-window
  qml6-module-qtquick-shapes qml6-module-qtqml-models qml6-module-qtqml-workerscript
  qml6-module-qtquick-dialogs qml6-module-qttest qt6-image-formats-plugins
  fonts-material-design-icons-iconfont
  # Qt's own dialogs and message boxes in Chinese (qt_zh_CN)
  qt6-translations-l10n
  # card-mount watcher: the journal
  libsystemd-dev
  # tests
  libgtest-dev libgmock-dev b3sum xxhash poppler-utils libxml2-utils
  libfuse3-dev fuse3 util-linux coreutils e2fsprogs dbus-daemon
  # number texts under a user's locale: locale sources that localedef compiles for a test
  locales
  # window and journey tests: X server, accessibility bus, exFAT card images, screenshots
  xvfb xauth at-spi2-core python3-pyatspi exfat-fuse exfatprogs imagemagick
  # journeys: a covering window and the stacking order (xev, xwininfo)
  x11-utils
  # installed tree: the desktop-file and AppStream validators; the window under Wayland
  # (Qt's Wayland platform plugin, and weston as the compositor of the Wayland window test)
  desktop-file-utils appstream qt6-wayland weston
)

# The Debian package build (scripts/package.sh): debhelper with its CMake support, and lintian.
if [ "${1:-}" = --packaging ]; then
  packages+=(debhelper dpkg-dev lintian)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
