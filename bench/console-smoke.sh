#!/usr/bin/env bash
# A quick end-to-end run of the engine console: checksum, scan, run (twice: the second run
# finds every copy in place), --reports, devices, and the exit statuses.
set -euo pipefail
console=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir -p "$work/card/DCIM/100CANON" "$work/d1" "$work/d2" "$work/reports"
head -c 3000000 /dev/urandom >"$work/card/DCIM/100CANON/IMG_0001.CR3"
head -c 1000 /dev/urandom >"$work/card/DCIM/100CANON/IMG_0001.XMP"
: >"$work/card/DCIM/100CANON/EMPTY.JPG"

[ "$("$console" checksum sha256 "$work/card/DCIM/100CANON/IMG_0001.CR3")" = \
  "$(sha256sum <"$work/card/DCIM/100CANON/IMG_0001.CR3" | cut -d' ' -f1)" ] || fail "checksum differs from sha256sum"
[ "$("$console" scan "$work/card" | wc -l)" -eq 3 ] || fail "scan did not list three files"
[ "$("$console" scan --media-only "$work/card" | wc -l)" -eq 2 ] || fail "media-only scan kept the sidecar"

printf '{"source":"file://%s/card","destinations":["file://%s/d1/","file://%s/d2/"],"relativeFolder":"job","mediaOnly":false,"keepParents":true,"categorize":false,"verify":"sha256"}\n' \
  "$work" "$work" "$work" >"$work/job.json"
"$console" run "$work/job.json" --reports "$work/reports" >"$work/first.jsonl" 2>"$work/first.err" || fail "first run failed: $(cat "$work/first.err")"
[ "$(grep -c '^{"action":"copied"' "$work/first.jsonl")" -eq 6 ] || fail "first run did not copy 3 files to 2 disks"
grep -q '"status":"completed"' "$work/first.jsonl" || fail "no final report line"
# The report line is the whole report, its records those of the lines before it.
python3 - "$work/first.jsonl" <<'EOF' || fail "the report line does not hold the records"
import json, sys
lines = [json.loads(line) for line in open(sys.argv[1], encoding="utf-8")]
report, records = lines[-1], lines[:-1]
assert report["records"] == records and len(records) == 6, report
assert sorted(report) == ["configuration", "finishedAt", "id", "records", "startedAt", "status"], sorted(report)
EOF
cmp "$work/card/DCIM/100CANON/IMG_0001.CR3" "$work/d2/job/RAW/DCIM/100CANON/IMG_0001.CR3" || fail "copy differs"
[ -z "$(find "$work/d1" "$work/d2" -name '.Fennoway-*')" ] || fail "a temporary was left behind"

report=$(find "$work/reports" -name report.json)
[ -n "$report" ] || fail "no report.json written"
(cd "$(dirname "$report")" && ls report.txt report.pdf transfer.log checksums.sha256 >/dev/null) || fail "report set incomplete"
(cd / && sha256sum --quiet -c "$(dirname "$report")/checksums.sha256") || fail "manifest does not verify"

"$console" run "$work/job.json" >"$work/second.jsonl" 2>/dev/null || fail "second run failed"
[ "$(grep -c '^{"action":"skipped"' "$work/second.jsonl")" -eq 6 ] || fail "second run did not skip every copy"

status=0; "$console" run "$work/missing.json" 2>/dev/null || status=$?
[ "$status" -eq 2 ] || fail "unreadable configuration gave $status, not 2"
printf '{"source":"file://%s/card","destinations":[],"relativeFolder":"","mediaOnly":false,"keepParents":true,"categorize":false,"verify":"sha256"}\n' "$work" >"$work/bad.json"
status=0; "$console" run "$work/bad.json" 2>"$work/bad.err" || status=$?
[ "$status" -eq 1 ] && grep -q "请至少选择一个目标目录" "$work/bad.err" || fail "engine error gave $status: $(cat "$work/bad.err")"

# A job that fails before its first progress snapshot planned nothing: no expected count.
mkdir "$work/bad-reports"
status=0; "$console" run "$work/bad.json" --reports "$work/bad-reports" 2>/dev/null || status=$?
[ "$status" -eq 1 ] || fail "failed run with reports gave $status"
bad_report=$(find "$work/bad-reports" -name report.json)
[ -n "$bad_report" ] || fail "no report.json for the failed run"
grep -q '"status": *"failed"' "$bad_report" || fail "failed run not reported as failed"
! grep -q expectedFileCopies "$bad_report" || fail "failed run claims an expected count"
grep -qx "预计文件副本：未提供；未完成副本：未知" "$(dirname "$bad_report")/report.txt" ||
  fail "report.txt of the failed run does not say the count is not provided"

# A run cancelled midway reports every record it delivered before the cancel. Records go out
# one line at a time; a pipe not read holds at most a few hundred, so the cancel, sent once the
# first line is in, lands while thousands of the job's records are still to come.
mkdir -p "$work/many/DCIM" "$work/m1" "$work/m2" "$work/cancel-reports"
for i in $(seq 1 600); do printf '%s' "$i" >"$work/many/DCIM/F$i.JPG"; done
printf '{"source":"file://%s/many","destinations":["file://%s/m1/","file://%s/m2/"],"relativeFolder":"job","mediaOnly":false,"keepParents":true,"categorize":false,"verify":"sha256"}\n' \
  "$work" "$work" "$work" >"$work/many.json"
mkfifo "$work/records"
"$console" run "$work/many.json" --reports "$work/cancel-reports" >"$work/records" 2>/dev/null &
pid=$!
exec 3<"$work/records"
IFS= read -r first <&3 || fail "the cancelled run delivered no record"
kill -INT "$pid"
{ printf '%s\n' "$first"; cat <&3; } >"$work/cancelled.jsonl"
exec 3<&-
status=0; wait "$pid" || status=$?
[ "$status" -eq 1 ] || fail "cancelled run gave $status"
cancel_report=$(find "$work/cancel-reports" -name report.json)
[ -n "$cancel_report" ] || fail "no report.json for the cancelled run"
python3 - "$work/cancelled.jsonl" "$cancel_report" <<'EOF' || fail "the cancelled run's report does not list its delivered records"
import json, sys
delivered = [json.loads(line) for line in open(sys.argv[1], encoding="utf-8")]
report = json.load(open(sys.argv[2], encoding="utf-8"))["report"]
assert report["status"] == "cancelled", report["status"]
assert 0 < len(delivered) < 1200, len(delivered)
fields = ("source", "destination", "bytes", "action")
assert [tuple(r[f] for f in fields) for r in report["records"]] == [tuple(r[f] for f in fields) for r in delivered]
assert [r["computedHash"] for r in report["records"]] == [r["checksum"] for r in delivered]
EOF

"$console" devices "$work/card" >"$work/devices.txt" || fail "devices failed"
[ "$(wc -l <"$work/devices.txt")" -ge 2 ] || fail "devices printed too little"
echo "console smoke run passed"
