#!/usr/bin/env bash
# Installs what is missing, builds everything and starts the application.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"

app=build/Sources/Quillmere/App/tarnwick
if [ -x "$app" ]; then
  exec "$app" "$@"
fi
echo "The desktop application is not built yet: this build holds the copy engine and its tools only." >&2
exit 1
