#!/usr/bin/env bash
# Times the include graph against the scan it is built from, on L (2,000 files) and on a project
# of 10,000 files, and checks the target: the graph of L in at most 30 x the time of its scan.
#   bench/graph.sh            needs build/bin/tarseldoc and build/bin/tarsel_make_project
#   BUILD=DIR WORK=DIR RUNS=N bench/graph.sh
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BUILD:-build}" work="${WORK:-${TMPDIR:-/tmp}/tarsel-graph-bench}" runs="${RUNS:-3}"
tarseldoc="$build/bin/tarseldoc" make_project="$build/bin/tarsel_make_project"
for program in "$tarseldoc" "$make_project"; do
  [ -x "$program" ] || { echo "build $program first (TARSEL_BUILD_BENCH=ON)" >&2; exit 1; }
done
rm -rf "$work"
mkdir -p "$work"
"$make_project" --size L "$work/L" >/dev/null
"$make_project" --files 10000 --lines-per-file 200 "$work/X" >/dev/null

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
exit "$status"
