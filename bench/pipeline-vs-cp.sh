#!/usr/bin/env bash
# Times a job of SIZE_MIB (default 2048) in eight files through the engine, and cp + sha256sum
# doing the same reads and writes: copy, flush to disk, then hash source and copy from the
# device (their cached pages dropped first, as the engine drops them).
# Usage: bench/pipeline-vs-cp.sh BUILD_DIR WORK_DIR [SIZE_MIB]
set -euo pipefail
build=$1; work=$2; size=${3:-2048}
each=$((size / 8))
rm -rf "$work"; mkdir -p "$work/card" "$work/engine" "$work/cp"
for i in 1 2 3 4 5 6 7 8; do
  head -c "$((each * 1048576))" /dev/urandom > "$work/card/C000$i.MOV"
done
sync

drop() { for f in "$@"; do dd if="$f" iflag=nocache count=0 status=none; done; }

drop "$work"/card/*
"$build/bench/pipeline-bench" "$work/card" "$work/engine"

drop "$work"/card/*
start=$(date +%s.%N)
cp "$work"/card/* "$work/cp/"
sync -f "$work/cp"
copied=$(date +%s.%N)
drop "$work"/card/* "$work"/cp/*
sha256sum "$work"/card/* "$work"/cp/* > /dev/null
end=$(date +%s.%N)
echo "cp + sync + sha256sum: $(echo "$end - $start" | bc) s (cp + sync $(echo "$copied - $start" | bc) s)"

# The same with OpenSSL's SHA-256, which the engine uses, so only the I/O differs.
rm -f "$work"/cp/*
drop "$work"/card/*
start=$(date +%s.%N)
cp "$work"/card/* "$work/cp/"
sync -f "$work/cp"
drop "$work"/card/* "$work"/cp/*
for f in "$work"/card/* "$work"/cp/*; do openssl dgst -sha256 "$f" > /dev/null; done
end=$(date +%s.%N)
echo "cp + sync + openssl dgst -sha256: $(echo "$end - $start" | bc) s"
rm -rf "$work"
