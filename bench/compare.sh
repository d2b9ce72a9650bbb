#!/usr/bin/env bash
# Times tarseldoc against the floor (reading the files once), wc -l, universal-ctags and doxygen
# on generated projects of standard sizes, all in one run on one machine, and checks the ratios
# that bench/README.md promises. For people, not for ./test: a full run takes several minutes.
#
#   bench/compare.sh                 everything: S, L and the 4,000-file growth run
#   RUNS=5 bench/compare.sh          fewer runs per measurement (default 10)
#   DOXYGEN_L=full bench/compare.sh  run doxygen on all of L instead of on an eighth of it
#
# Environment: BUILD (build folder, default build-compare in the checkout), WORK (scratch
# folder, default $TMPDIR/tarsel-compare; it holds about 1.5 GB while the script runs).
set -euo pipefail

repo="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD:-$repo/build-compare}"
work="${WORK:-${TMPDIR:-/tmp}/tarsel-compare}"
runs="${RUNS:-10}"
doxygen_l="${DOXYGEN_L:-fraction}"

fail() {
  echo "compare.sh: $*" >&2
  exit 1
}

# --- Tools -----------------------------------------------------------------------------------
need=()
for tool in hyperfine:hyperfine ctags:universal-ctags doxygen:doxygen /usr/bin/time:time \
  cmake:cmake ninja:ninja-build g++:g++; do
  command -v "${tool%%:*}" >/dev/null 2>&1 || need+=("${tool#*:}")
done
dpkg-query -W -f='${Status}' libbenchmark-dev 2>/dev/null | grep -q 'install ok installed' ||
  need+=(libbenchmark-dev)
if [ ${#need[@]} -gt 0 ]; then
  echo "Installing ${need[*]}"
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
    "${need[@]}" >/dev/null
fi
ctags --version 2>/dev/null | grep -q "Universal Ctags" || fail "ctags is not universal-ctags"

# --- Programs --------------------------------------------------------------------------------
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
if ! { cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARSEL_BUILD_GUI=OFF \
  -DTARSEL_BUILD_TESTS=OFF -DTARSEL_BUILD_BENCH=ON &&
  cmake --build "$build" --target tarseldoc tarsel_make_project -j2; } >"$log" 2>&1; then
  tail -n 40 "$log" >&2
  fail "the build in $build failed"
fi
tarseldoc="$build/bin/tarseldoc"
make_project="$build/bin/tarsel_make_project"

# --- Projects --------------------------------------------------------------------------------
mkdir -p "$work"
work="$(cd "$work" && pwd)"
declare -A shape=([S]="--size S" [L]="--size L" [XL]="--files 4000 --lines-per-file 1000"
  [L8]="--files 250 --lines-per-file 1000")
sizes=(S L XL)
for size in "${sizes[@]}" L8; do
  rm -rf "$work/$size"
  # shellcheck disable=SC2086
  "$make_project" ${shape[$size]} "$work/$size" >/dev/null
done

# The script files of a project, as find gives them to cat, wc and the byte count.
find_scripts=(-type f "(" -name "*.c" -o -name "*.h" -o -name "*.wdl" ")")
input_bytes() { find "$1" "${find_scripts[@]}" -printf '%s\n' | awk '{s += $1} END {print s}'; }

# --- Measuring -------------------------------------------------------------------------------
results="$work/results"
mkdir -p "$results"

# hyperfine with the common options; commands are run directly, output goes nowhere.
time_commands() {  # csv runs hyperfine-arguments...
  local csv="$1" n="$2"
  shift 2
  hyperfine -N --style none --warmup 1 --runs "$n" --export-csv "$csv" "$@" >/dev/null
}
median() { awk -F, -v name="$2" '$1 == name {print $4}' "$1"; }
peak_kb() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1; }

doxyfile() {
  cat <<EOF
INPUT = $1
OUTPUT_DIRECTORY = $2
RECURSIVE = YES
FILE_PATTERNS = *.c *.h
EXTRACT_ALL = YES
OPTIMIZE_OUTPUT_FOR_C = YES
GENERATE_HTML = YES
GENERATE_LATEX = NO
HAVE_DOT = NO
CLASS_GRAPH = NO
SEARCHENGINE = NO
QUIET = YES
WARNINGS = NO
WARN_IF_UNDOCUMENTED = NO
EOF
}

declare -A t mem written input
for size in "${sizes[@]}"; do
  p="$work/$size"
  site="$work/site-$size"
  copy="$work/copy-$size"
  echo "Measuring $size ..." >&2
  input[$size]=$(input_bytes "$p")
  csv="$results/$size-read.csv"
  time_commands "$csv" "$runs" \
    -n cat "find $p ${find_scripts[*]} -exec cat {} +" \
    -n wc "find $p ${find_scripts[*]} -exec wc -l {} +" \
    -n scan "$tarseldoc scan $p/main.c" \
    -n coverage "$tarseldoc coverage $p/main.c" \
    -n ctags "ctags -R --languages=C --langmap=C:.c.h -f /dev/null $p"
  for name in cat wc scan coverage ctags; do t[$size.$name]=$(median "$csv" $name); done

  rm -rf "$site" && "$tarseldoc" export "$p/main.c" -o "$site" 2>/dev/null
  csv="$results/$size-write.csv"
  time_commands "$csv" "$runs" \
    --prepare "rm -rf $site" -n export "$tarseldoc export $p/main.c -o $site" \
    --prepare "rm -rf $copy" -n cp "cp -r $site $copy"
  for name in export cp; do t[$size.$name]=$(median "$csv" $name); done
  written[$size]=$(du -sb "$site" | cut -f1)

  mem[$size.scan]=$(peak_kb "$tarseldoc" scan "$p/main.c")
  mem[$size.coverage]=$(peak_kb "$tarseldoc" coverage "$p/main.c")
  rm -rf "$site"
  mem[$size.export]=$(peak_kb "$tarseldoc" export "$p/main.c" -o "$site")
  mem[$size.ctags]=$(peak_kb ctags -R --languages=C --langmap=C:.c.h -f /dev/null "$p")
  rm -rf "$copy"
done

# Growth: L and XL measured one right after the other, so that a change in the machine's load
# between the measurements above does not pass for growth, and three times as often, because a
# ratio of two medians moves twice as much as one.
echo "Measuring growth ..." >&2
csv="$results/growth.csv"
time_commands "$csv" "$((runs * 3))" \
  --prepare true -n scan-L "$tarseldoc scan $work/L/main.c" \
  --prepare true -n scan-XL "$tarseldoc scan $work/XL/main.c" \
  --prepare "rm -rf $work/site-L" -n export-L "$tarseldoc export $work/L/main.c -o $work/site-L" \
  --prepare "rm -rf $work/site-XL" -n export-XL "$tarseldoc export $work/XL/main.c -o $work/site-XL"
for name in scan-L scan-XL export-L export-XL; do t[growth.$name]=$(median "$csv" $name); done

# Doxygen: all of S; L in full only when asked, else an eighth of L's shape (250 files of 1,000
# lines) times eight, which is kind to doxygen if its time grows faster than its input.
doxygen_time() {
  local project="$1" out="$work/dox-$(basename "$1")" csv="$results/doxygen-$(basename "$1").csv"
  doxyfile "$project" "$out" >"$work/Doxyfile-$(basename "$1")"
  time_commands "$csv" "$2" --prepare "rm -rf $out" \
    -n doxygen "doxygen $work/Doxyfile-$(basename "$1")"
  median "$csv" doxygen
}
echo "Measuring doxygen ..." >&2
t[S.doxygen]=$(doxygen_time "$work/S" 3)
if [ "$doxygen_l" = full ]; then
  t[L.doxygen]=$(doxygen_time "$work/L" 1)
  doxygen_l_how="measured on all of L, one run"
else
  t[L8.doxygen]=$(doxygen_time "$work/L8" 3)
  t[L.doxygen]=$(awk -v x="${t[L8.doxygen]}" 'BEGIN {print x * 8}')
  doxygen_l_how="8 x the median on 250 files of 1,000 lines ($(printf %.2f "${t[L8.doxygen]}") s)"
fi

# --- Report ----------------------------------------------------------------------------------
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
check() {  # name value op limit
  if awk -v v="$2" -v l="$4" -v op="$3" 'BEGIN {exit !((op == "<=") ? v <= l : v >= l)}'; then
    printf '  %-58s %8s %s %-6s ok\n' "$1" "$2" "$3" "$4"
  else
    printf '  %-58s %8s %s %-6s MISSED\n' "$1" "$2" "$3" "$4"
    missed=1
  fi
}

echo
echo "Medians in seconds, $runs runs each, $(nproc) cores, $(date -u +%Y-%m-%d)"
printf '%-5s %9s %9s %9s %9s %9s %9s %9s %9s %9s\n' size cat wc scan coverage ctags export \
  "cp -r" doxygen "written"
for size in "${sizes[@]}"; do
  dox=-
  [ -n "${t[$size.doxygen]:-}" ] && dox=$(printf %.3f "${t[$size.doxygen]}")
  printf '%-5s %9.3f %9.3f %9.3f %9.3f %9.3f %9.3f %9.3f %9s %8dM\n' "$size" "${t[$size.cat]}" \
    "${t[$size.wc]}" "${t[$size.scan]}" "${t[$size.coverage]}" "${t[$size.ctags]}" \
    "${t[$size.export]}" "${t[$size.cp]}" "$dox" "$((written[$size] / 1048576))"
done
echo
echo "Peak memory (MB): input, scan, coverage, export, ctags"
for size in "${sizes[@]}"; do
  printf '%-5s %9d %9d %9d %9d %9d\n' "$size" "$((input[$size] / 1048576))" \
    "$((mem[$size.scan] / 1024))" "$((mem[$size.coverage] / 1024))" \
    "$((mem[$size.export] / 1024))" "$((mem[$size.ctags] / 1024))"
done
echo
echo "Doxygen on L: $doxygen_l_how"
echo
echo "Targets:"
missed=0
check "scan L / wc -l L" "$(ratio "${t[L.scan]}" "${t[L.wc]}")" "<=" 2.5
# Coverage is built during the scan's one pass: it may add a little, never a second reading.
check "coverage L / scan L" "$(ratio "${t[L.coverage]}" "${t[L.scan]}")" "<=" 1.2
check "ctags L / scan L" "$(ratio "${t[L.ctags]}" "${t[L.scan]}")" ">=" 10
check "export L / cp -r of its output" "$(ratio "${t[L.export]}" "${t[L.cp]}")" "<=" 2
check "doxygen L / export L" "$(ratio "${t[L.doxygen]}" "${t[L.export]}")" ">=" 50
check "peak memory of export L (MB) vs input + 64 MB" \
  "$((mem[L.export] / 1024))" "<=" "$((input[L] / 1048576 + 64))"
check "scan XL / scan L (twice the files, measured together)" \
  "$(ratio "${t[growth.scan-XL]}" "${t[growth.scan-L]}")" "<=" 2.3
# The export writes a navigation block on every page, so its bytes grow faster than the files;
# its time may grow as fast as its bytes, and no faster.
grow_t=$(ratio "${t[growth.export-XL]}" "${t[growth.export-L]}")
grow_b=$(ratio "${written[XL]}" "${written[L]}")
check "export XL / export L (together), against written XL / L = $grow_b" "$grow_t" "<=" \
  "$(awk -v b="$grow_b" 'BEGIN {printf "%.2f", b * 1.15}')"
rm -rf "$work"/site-* "$work"/copy-* "$work"/dox-*
exit "$missed"
