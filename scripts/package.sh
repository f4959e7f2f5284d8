#!/usr/bin/env bash
# Builds the Debian package of Tarnwick the Debian way (debian/ with debhelper and its CMake
# support, dpkg-buildpackage) and checks it with lintian, which must report no error.
# Installs what is missing first (scripts/install-deps.sh --packaging). The .deb and its
# .changes land beside the source folder, as dpkg-buildpackage puts them.
# Parallel jobs: DEB_BUILD_OPTIONS=parallel=N (default: every processor).
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/.." && pwd)
cd "$source_dir"
./scripts/install-deps.sh --packaging

export DEB_BUILD_OPTIONS=${DEB_BUILD_OPTIONS:-parallel=$(nproc)}
dpkg-buildpackage -us -uc -b

version=$(dpkg-parsechangelog --show-field Version)
arch=$(dpkg-architecture --query DEB_HOST_ARCH)
changes=$(dirname "$source_dir")/tarnwick_${version}_${arch}.changes
deb=$(dirname "$source_dir")/tarnwick_${version}_${arch}.deb
lintian --fail-on error --info "$changes"
echo "built $deb"
echo "install it with: sudo apt-get install $deb"
