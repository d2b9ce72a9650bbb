#!/usr/bin/env bash
# Times `export --search --cross-links` against `export --search` on a project in which every
# name is shared: NAMES names (5,000 by default), each declared in two files and called in its own
# comment, so that each is noted with the places of its declarations. The notes cost one pass
# over the declarations and one reading of each script, whatever the number of such names.
#   bench/cross_links.sh                  needs build/bin/tarseldoc
#   BUILD=DIR WORK=DIR RUNS=N NAMES=N bench/cross_links.sh
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BUILD:-build}" work="${WORK:-${TMPDIR:-/tmp}/tarsel-cross-links-bench}"
runs="${RUNS:-5}" names="${NAMES:-5000}"
tarseldoc="$build/bin/tarseldoc"
[ -x "$tarseldoc" ] || { echo "build $tarseldoc first" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "install the time package (/usr/bin/time)" >&2; exit 1; }
rm -rf "$work"
mkdir -p "$work/P"

# 25 pairs of files; the two files of a pair declare the same names.
pairs=25
perFile=$(((names + pairs - 1) / pairs))
{
  printf '// Cross links bench\r\n'
  for ((p = 0; p < pairs; p++)); do printf '#include "a%02d.c"\r\n#include "b%02d.c"\r\n' "$p" "$p"; done
} >"$work/P/main.c"
for ((p = 0; p < pairs; p++)); do
  for side in a b; do
    awk -v p="$p" -v n="$perFile" -v side="$side" 'BEGIN {
      for (j = 0; j < n; j++)
        printf "function shared_%02d_%04d() { // the %s side, see shared_%02d_%04d()\r\n}\r\n", p, j, side, p, j
    }' >"$work/P/$side$(printf %02d "$p").c"
  done
done

# One run into a fresh site: "WALL CPU" (CPU: user + system).
timed() {
  rm -rf "$work/site"
  /usr/bin/time -f '%e %U %S' -o "$work/time" "$tarseldoc" export "$work/P/main.c" -o "$work/site" \
    "$@" >"$work/log" 2>&1 || true
  awk '{printf "%s %.2f\n", $1, $2 + $3}' "$work/time"
}
searched="" linked=""
for ((i = 0; i < runs; i++)); do
  searched+="$(timed --search)"$'\n'
  linked+="$(timed --search --cross-links)"$'\n'
done
notes=$(grep -c 'is not linked' "$work/log" || true)
median() { sort -n | awk 'NF {t[++n] = $1} END {print t[int((n + 1) / 2)]}'; }
st=$(cut -d' ' -f1 <<<"$searched" | median) sc=$(cut -d' ' -f2 <<<"$searched" | median)
lt=$(cut -d' ' -f1 <<<"$linked" | median) lc=$(cut -d' ' -f2 <<<"$linked" | median)
echo "$((perFile * pairs)) shared names, $((2 * perFile * pairs)) declarations, $runs runs each," \
  "load $(cut -d' ' -f1-3 /proc/loadavg):"
printf '%-30s %9s %9s\n' command wall cpu "export --search" "$st" "$sc" \
  "export --search --cross-links" "$lt" "$lc"
echo "--cross-links / --search: wall $(echo "scale=2; $lt / $st" | bc) x," \
  "cpu $(echo "scale=2; $lc / $sc" | bc) x; $notes names noted"
