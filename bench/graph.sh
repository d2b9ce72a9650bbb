#!/usr/bin/env bash
# Times the include graph against the scan and the export it is built from.
#   bench/graph.sh            needs build/bin/tarseldoc, tarsel-layout and tarsel_make_project
#   BUILD=DIR WORK=DIR RUNS=N bench/graph.sh
#   BEFORE=OLD/tarseldoc bench/graph.sh   the same figures for another build, side by side
#   ONLY=scale bench/graph.sh             the export figures of L with cycles inside folders only
# First the graph of L (2,000 files) and of a project of 10,000 files against their scan, with
# the target: the graph of L in at most 30 x the time of its scan. Then, on L with its include
# cycles inside folders: `export`, `export --include-graph` with an empty layout cache and a new
# site ("cold"), and again over the same site with the cache it left ("again"); time and peak
# memory (the largest resident set of the program or any one layout process), with the targets
# cold <= 4 x export, again <= 2 x export, memory <= 1.5 x; the row "quick" is the same with
# --graph-quick-layout (the targets are checked on the default's row). The layout cache lives in WORK, never
# in the user's. These figures are processor seconds (CLOCK=wall for the wall clock).
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BUILD:-build}" work="${WORK:-${TMPDIR:-/tmp}/tarsel-graph-bench}" runs="${RUNS:-3}"
tarseldoc="$build/bin/tarseldoc" make_project="$build/bin/tarsel_make_project"
for program in "$tarseldoc" "$make_project" "$build/bin/tarsel-layout"; do
  [ -x "$program" ] || { echo "build $program first (TARSEL_BUILD_BENCH=ON)" >&2; exit 1; }
done
[ -x /usr/bin/time ] || { echo "install the time package (/usr/bin/time)" >&2; exit 1; }
rm -rf "$work"
mkdir -p "$work"
export XDG_CACHE_HOME="$work/cache"

# The median of RUNS runs of a command, in seconds.
median() {
  local times=() i start end
  for ((i = 0; i < runs; i++)); do
    rm -rf "$work/site"
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s.%N)
    times+=("$(echo "$end - $start" | bc)")
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p"
}

status=0
if [ "${ONLY:-}" != scale ]; then
  "$make_project" --size L "$work/L" >/dev/null
  "$make_project" --files 10000 --lines-per-file 200 "$work/X" >/dev/null
  for p in L X; do
    scan=$(median "$tarseldoc" scan "$work/$p/main.c")
    graph=$(median "$tarseldoc" graph "$work/$p/main.c" -o "$work/$p.svg")
    export=$(median "$tarseldoc" export "$work/$p/main.c" -o "$work/site")
    drawn=$(median "$tarseldoc" export "$work/$p/main.c" -o "$work/site" --include-graph)
    printf '%s: scan %s s, graph %s s, export %s s, export --include-graph %s s\n' \
      "$p" "$scan" "$graph" "$export" "$drawn"
    if [ "$p" = L ]; then
      if (($(echo "$graph <= 30 * $scan" | bc))); then echo "ok: graph of L within 30 x its scan"
      else echo "MISSED: graph of L within 30 x its scan"; status=1; fi
    fi
  done
fi

# One run of a command, timed by /usr/bin/time: "SECONDS KB". The seconds are the processor's
# (user and system, the layout processes' included), which other work on the machine does not
# stretch as it stretches the wall clock; CLOCK=wall takes the wall clock.
timed() {
  /usr/bin/time -f '%e %U %S %M' -o "$work/time" "$@" >/dev/null 2>&1 || true
  if [ "${CLOCK:-cpu}" = wall ]; then awk '{print $1, $4}' "$work/time"
  else awk '{printf "%.2f %s\n", $2 + $3, $4}' "$work/time"; fi
}

# Median of the first field, and the largest second field, of lines "SECONDS KB".
summary() { sort -n | awk '{t[NR] = $1; if ($2 > m) m = $2} END {printf "%s %d", t[int((NR + 1) / 2)], m / 1024}'; }

# export, cold and again for one build, the graph's exports with the further options given:
# "EXPORT MB COLD MB AGAIN MB".
scale() {
  local program=$1 i plain="" cold="" again=""
  shift
  for ((i = 0; i < runs; i++)); do
    rm -rf "$work/site" "$work/cache"
    plain+="$(timed "$program" export "$work/W/main.c" -o "$work/site")"$'\n'
    rm -rf "$work/site"
    cold+="$(timed "$program" export "$work/W/main.c" -o "$work/site" --include-graph "$@")"$'\n'
    again+="$(timed "$program" export "$work/W/main.c" -o "$work/site" --include-graph "$@")"$'\n'
  done
  echo "$(summary <<<"${plain%$'\n'}") $(summary <<<"${cold%$'\n'}") $(summary <<<"${again%$'\n'}")"
}

"$make_project" --size L --cycles within "$work/W" >/dev/null
echo "L with cycles inside folders, $runs runs each, ${CLOCK:-cpu} seconds, load $(cut -d' ' -f1-3 /proc/loadavg):"
printf '%-8s %10s %10s %10s %10s %10s %10s\n' build export MB cold MB again MB
for build in quick ${BEFORE:+before} now; do
  program=$tarseldoc options=()
  [ "$build" = before ] && program=$BEFORE
  [ "$build" = quick ] && options=(--graph-quick-layout)
  read -r export emb cold cmb again amb < <(scale "$program" "${options[@]}")
  printf '%-8s %9ss %10s %9ss %10s %9ss %10s\n' "$build" "$export" "$emb" "$cold" "$cmb" "$again" "$amb"
done
check() {
  if (($(echo "$2" | bc))); then echo "ok: $1"; else echo "MISSED: $1"; status=1; fi
}
check "cold <= 4 x export ($cold s, $export s)" "$cold <= 4 * $export"
check "again <= 2 x export ($again s, $export s)" "$again <= 2 * $export"
check "memory <= 1.5 x export's ($cmb MB, $emb MB)" "$cmb <= 1.5 * $emb"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
exit "$status"
