#!/usr/bin/env bash
# Times `export --search` against `export` on L, alternating the two so that the machine's load
# falls on both alike, with the target: search adds at most 25 %. Gives the wall time and the
# processor time (user + system, the one to trust on a busy machine), the peak memory of each and
# the bytes that search adds to the site (the index, the A-Z pages, the ids), and how long a page
# takes to open with and without search (bench/page_load.py).
#   bench/search_export.sh           needs build/bin/tarseldoc and tarsel_make_project
#   BUILD=DIR WORK=DIR RUNS=N SIZE=S|L bench/search_export.sh
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BUILD:-build}" work="${WORK:-${TMPDIR:-/tmp}/tarsel-search-bench}" runs="${RUNS:-7}"
size="${SIZE:-L}"
tarseldoc="$build/bin/tarseldoc" make_project="$build/bin/tarsel_make_project"
for program in "$tarseldoc" "$make_project"; do
  [ -x "$program" ] || { echo "build $program first" >&2; exit 1; }
done
[ -x /usr/bin/time ] || { echo "install the time package (/usr/bin/time)" >&2; exit 1; }
rm -rf "$work"
mkdir -p "$work"
"$make_project" --size "$size" "$work/P" >/dev/null

# One run into a fresh site: "WALL KB CPU".
timed() {
  rm -rf "$work/site"
  /usr/bin/time -f '%e %M %U %S' -o "$work/time" "$tarseldoc" export "$work/P/main.c" -o "$work/site" \
    "$@" >/dev/null 2>&1 || true
  awk '{printf "%s %s %.2f\n", $1, $2, $3 + $4}' "$work/time"
}
plain="" searched="" linked=""
for ((i = 0; i < runs; i++)); do
  plain+="$(timed)"$'\n'
  searched+="$(timed --search)"$'\n'
  linked+="$(timed --search --cross-links)"$'\n'
done
# The medians of the wall and processor times and the largest memory, in MB.
median() { sort -n | awk 'NF {t[++n] = $1} END {print t[int((n + 1) / 2)]}'; }
summary() {
  printf '%s %s %d' "$(cut -d' ' -f1 <<<"$1" | median)" "$(cut -d' ' -f3 <<<"$1" | median)" \
    "$(awk 'NF && $2 > m {m = $2} END {printf "%d", m / 1024}' <<<"$1")"
}
read -r pt pc pm <<<"$(summary "$plain")"
read -r st sc sm <<<"$(summary "$searched")"
read -r lt lc lm <<<"$(summary "$linked")"
bytes() { du -sb "$work/site" | cut -f1; }
rm -rf "$work/site"; "$tarseldoc" export "$work/P/main.c" -o "$work/site" >/dev/null 2>&1
plainBytes=$(bytes)
rm -rf "$work/site"; "$tarseldoc" export "$work/P/main.c" -o "$work/site" --search >/dev/null 2>&1
searchBytes=$(bytes)
azLargest=$(find "$work/site" -name 'declarations*.html' -printf '%s\n' | sort -n | tail -1)
echo "$size, $runs runs each, load $(cut -d' ' -f1-3 /proc/loadavg):"
printf '%-30s %9s %9s %6s\n' command wall cpu MB
printf '%-30s %9s %9s %6s\n' "export" "$pt" "$pc" "$pm" "export --search" "$st" "$sc" "$sm" \
  "export --search --cross-links" "$lt" "$lc" "$lm"
echo "export --search / export: wall $(echo "scale=2; $st / $pt" | bc) x, cpu $(echo "scale=2; $sc / $pc" | bc) x"
echo "site: $plainBytes bytes, with search $searchBytes; largest A-Z page $azLargest bytes"
status=0
if (($(echo "$st <= 1.25 * $pt" | bc))); then echo "ok: export --search <= 1.25 x export"
else echo "MISSED: export --search <= 1.25 x export"; status=1; fi
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
# A page's own load time, with and without search, in headless Chromium from file://.
if [ -x "$(command -v chromium || echo /usr/bin/chromium)" ]; then
  rm -rf "$work/plain"
  "$tarseldoc" export "$work/P/main.c" -o "$work/plain" >/dev/null 2>&1
  first="$(find "$work/plain" -maxdepth 1 -name 'c*.html' -printf '%f\n' | sort | head -n 1)"
  for page in index.html "$first"; do python3 bench/page_load.py "$page" "$work/plain" "$work/site"; done
fi
exit "$status"
