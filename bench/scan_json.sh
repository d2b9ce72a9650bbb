#!/usr/bin/env bash
# Times `scan --format json` against the text scan on L (2,000 files, about 2 million lines),
# with the targets of docs/json.md: at most 2 x the text scan's time and 1.5 x its peak memory.
#   bench/scan_json.sh            needs build/bin/tarseldoc and tarsel_make_project
#   BUILD=DIR WORK=DIR RUNS=N bench/scan_json.sh
#   CLOCK=wall bench/scan_json.sh  the wall clock instead of processor seconds
# Both reports go to a file on the disk (the same file, replaced each run), as a tool would read
# them; the figures are the medians of RUNS runs of each, alternating, and the largest resident
# set of any run.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BUILD:-build}" work="${WORK:-${TMPDIR:-/tmp}/tarsel-json-bench}" runs="${RUNS:-9}"
tarseldoc="$build/bin/tarseldoc" make_project="${MAKE_PROJECT:-$build/bin/tarsel_make_project}"
for program in "$tarseldoc" "$make_project"; do
  [ -x "$program" ] || { echo "build $program first (TARSEL_BUILD_BENCH=ON)" >&2; exit 1; }
done
[ -x /usr/bin/time ] || { echo "install the time package (/usr/bin/time)" >&2; exit 1; }
rm -rf "$work"
mkdir -p "$work"
"$make_project" --size L "$work/L" >/dev/null

# One run, timed by /usr/bin/time: "SECONDS KB". Processor seconds (user and system) unless
# CLOCK=wall: other work on a shared machine stretches the wall clock, not these.
timed() {
  /usr/bin/time -f '%e %U %S %M' -o "$work/time" "$@" >"$work/out" 2>/dev/null
  if [ "${CLOCK:-cpu}" = wall ]; then awk '{print $1, $4}' "$work/time"
  else awk '{printf "%.3f %s\n", $2 + $3, $4}' "$work/time"; fi
}
# Median of the first field, largest second field (in MB), of lines "SECONDS KB".
summary() { sort -n | awk '{t[NR] = $1; if ($2 > m) m = $2} END {printf "%s %.1f\n", t[int((NR + 1) / 2)], m / 1024}'; }

text="" json=""
for ((i = 0; i < runs; i++)); do
  text+="$(timed "$tarseldoc" scan "$work/L/main.c")"$'\n'
  json+="$(timed "$tarseldoc" scan "$work/L/main.c" --format json)"$'\n'
done
read -r ttime tmem < <(summary <<<"${text%$'\n'}")
read -r jtime jmem < <(summary <<<"${json%$'\n'}")
size=$(stat -c %s "$work/out")
declarations=$(grep -c '^    {"kind"' "$work/out" || true)
echo "L, $runs runs each, ${CLOCK:-cpu} seconds, load $(cut -d' ' -f1-3 /proc/loadavg):"
printf '%-12s %8s %8s\n' report seconds MB
printf '%-12s %8s %8s\n' text "$ttime" "$tmem" json "$jtime" "$jmem"
echo "JSON: $((size / 1024 / 1024)) MB, $declarations declarations"
status=0
check() {
  if (($(echo "$2" | bc))); then echo "ok: $1"; else echo "MISSED: $1"; status=1; fi
}
check "json <= 2 x text in time ($jtime s, $ttime s)" "$jtime <= 2 * $ttime"
check "json <= 1.5 x text in peak memory ($jmem MB, $tmem MB)" "$jmem <= 1.5 * $tmem"
exit "$status"
