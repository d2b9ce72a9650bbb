#!/usr/bin/env bash
# Times `export --all-files` against `export` on L, alternating the two so that the machine's load
# falls on both alike. Gives the wall and processor time (user + system, the one to trust on a
# busy machine), the peak memory, the pages and bytes of each site, the processor time per MB of
# pages beyond the scan (a `scan` run's time taken off), and the largest navigation block.
# Targets: pages written at least as fast per byte as the plain export's, peak memory within
# 1.5 x, no navigation over 50 KB.
#   bench/all_files.sh           needs build/bin/tarseldoc and tarsel_make_project
#   BUILD=DIR WORK=DIR RUNS=N SIZE=S|L bench/all_files.sh
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BUILD:-build}" work="${WORK:-${TMPDIR:-/tmp}/tarsel-all-files-bench}" runs="${RUNS:-3}"
size="${SIZE:-L}"
tarseldoc="$build/bin/tarseldoc" make_project="$build/bin/tarsel_make_project"
for program in "$tarseldoc" "$make_project"; do
  [ -x "$program" ] || { echo "build $program first" >&2; exit 1; }
done
[ -x /usr/bin/time ] || { echo "install the time package (/usr/bin/time)" >&2; exit 1; }
rm -rf "$work"
mkdir -p "$work"
"$make_project" --size "$size" "$work/P" >/dev/null

# One run: "WALL KB CPU". An export goes into a fresh site; the scan's tree goes nowhere.
timed() {
  rm -rf "$work/site"
  /usr/bin/time -f '%e %M %U %S' -o "$work/time" "$tarseldoc" "$@" >/dev/null 2>&1 || true
  awk '{printf "%s %s %.2f\n", $1, $2, $3 + $4}' "$work/time"
}
plain="" all="" scanned=""
for ((i = 0; i < runs; i++)); do
  scanned+="$(timed scan "$work/P/main.c")"$'\n'
  plain+="$(timed export "$work/P/main.c" -o "$work/site")"$'\n'
  all+="$(timed export "$work/P/main.c" -o "$work/site" --all-files)"$'\n'
done
median() { sort -n | awk 'NF {t[++n] = $1} END {print t[int((n + 1) / 2)]}'; }
summary() {
  printf '%s %s %d' "$(cut -d' ' -f1 <<<"$1" | median)" "$(cut -d' ' -f3 <<<"$1" | median)" \
    "$(awk 'NF && $2 > m {m = $2} END {printf "%d", m / 1024}' <<<"$1")"
}
read -r nt nc nm <<<"$(summary "$scanned")"
read -r pt pc pm <<<"$(summary "$plain")"
read -r at ac am <<<"$(summary "$all")"

# The sites themselves: pages and bytes, and the largest navigation block of the full one.
pageBytes() { find "$1" -name '*.html' -printf '%s\n' | awk '{s += $1; n++} END {print n, s}'; }
rm -rf "$work/plain" "$work/all"
"$tarseldoc" export "$work/P/main.c" -o "$work/plain" >/dev/null 2>&1
"$tarseldoc" export "$work/P/main.c" -o "$work/all" --all-files >/dev/null 2>&1
read -r plainPages plainBytes <<<"$(pageBytes "$work/plain")"
read -r allPages allBytes <<<"$(pageBytes "$work/all")"
plainSite=$(du -sb "$work/plain" | cut -f1) allSite=$(du -sb "$work/all" | cut -f1)
navLargest=$(python3 - "$work/all" <<'PY'
import pathlib, sys
largest = 0
for page in pathlib.Path(sys.argv[1]).rglob('*.html'):
    text = page.read_bytes()
    start = text.find(b'<div class="navigation">')
    if start < 0:
        continue
    end = text.find(b'<div class="clearer">', start)
    largest = max(largest, end - start)
print(largest)
PY
)

echo "$size, $runs runs each, load $(cut -d' ' -f1-3 /proc/loadavg):"
printf '%-22s %9s %9s %6s\n' command wall cpu MB
printf '%-22s %9s %9s %6s\n' "scan" "$nt" "$nc" "$nm" "export" "$pt" "$pc" "$pm" \
  "export --all-files" "$at" "$ac" "$am"
echo "pages: export $plainPages pages, $plainBytes bytes; --all-files $allPages pages, $allBytes bytes"
echo "site: export $plainSite bytes, --all-files $allSite bytes ($(echo "scale=2; $allSite / $plainSite" | bc) x)"
perMB() { echo "scale=2; ($1 - $nc) * 1000 * 1048576 / $2" | bc; }
plainRate=$(perMB "$pc" "$plainBytes") allRate=$(perMB "$ac" "$allBytes")
echo "cpu ms per MB of pages beyond the scan: export $plainRate, --all-files $allRate"
echo "largest navigation block: $navLargest bytes"
status=0
check() { if (($(echo "$1" | bc))); then echo "ok: $2"; else echo "MISSED: $2"; status=1; fi; }
check "$allRate <= $plainRate" "--all-files writes its pages at least as fast per byte"
check "$am <= 1.5 * $pm" "--all-files peak memory <= 1.5 x export"
check "$navLargest <= 51200" "no navigation over 50 KB"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
exit "$status"
