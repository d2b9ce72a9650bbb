#!/usr/bin/env bash
# The source pages on the L project: processor time (user + system) and peak memory of
# `export --sources` against the plain export, each the best of RUNS runs into a fresh folder, and
# the bytes written: the source pages' bytes per byte of the scripts they show, and what the
# file pages gain (the "source" links and where-used lists).
#   bench/sources.sh BUILD_DIR WORK_DIR [RUNS]
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: $0 BUILD_DIR WORK_DIR [RUNS]" >&2; exit 2; }
build="$1" work="$2" runs="${3:-3}"
mkdir -p "$work"
project="$work/L"
if [ ! -f "$project/main.c" ]; then
  rm -rf "$project"
  "$build/bin/tarsel_make_project" --size L "$project" >/dev/null
fi

# run LABEL ARGS...: the best processor time and peak memory of RUNS exports.
run() {
  local label="$1" best_cpu="" best_rss="" i
  shift
  for i in $(seq 1 "$runs"); do
    rm -rf "$work/site-$label"
    /usr/bin/time -f '%U %S %M' -o "$work/time-$label.txt" \
      "$build/bin/tarseldoc" export "$project/main.c" -o "$work/site-$label" "$@" \
      >/dev/null 2>"$work/export-$label.log"
    read -r user sys rss <"$work/time-$label.txt"
    cpu=$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.2f", u + s }')
    if [ -z "$best_cpu" ] || awk -v a="$cpu" -v b="$best_cpu" 'BEGIN { exit !(a < b) }'; then
      best_cpu="$cpu"
    fi
    if [ -z "$best_rss" ] || [ "$rss" -lt "$best_rss" ]; then best_rss="$rss"; fi
    echo "$label run $i: $cpu s, $((rss / 1024)) MB" >&2
  done
  echo "$best_cpu $best_rss"
}

read -r plain_cpu plain_rss < <(run plain)
read -r src_cpu src_rss < <(run sources --sources)

# The scripts the source pages show, and what was written.
input=$(find "$work/site-sources/source" -maxdepth 1 -name '*.html' -printf '%f\n' |
  sed 's/\.html$//' | (cd "$project" && xargs -d '\n' stat -c %s) | awk '{ s += $1 } END { print s }')
source_bytes=$(find "$work/site-sources/source" -maxdepth 1 -name '*.html' -printf '%s\n' |
  awk '{ s += $1 } END { print s }')
# L names no declaration in more than 20 places: it may have no full lists at all.
mkdir -p "$work/site-sources/source/used"
used_bytes=$(find "$work/site-sources/source/used" -name '*.html' -printf '%s\n' |
  awk '{ s += $1 } END { print s + 0 }')
plain_pages=$(find "$work/site-plain" -maxdepth 1 -name '*.html' -printf '%s\n' |
  awk '{ s += $1 } END { print s }')
file_pages=$(find "$work/site-sources" -maxdepth 1 -name '*.html' -printf '%s\n' |
  awk '{ s += $1 } END { print s }')
# Of the source pages' bytes, those of the code block; the rest is the frame every page shares.
code_bytes=$(find "$work/site-sources/source" -maxdepth 1 -name '*.html' -print0 | xargs -0 cat |
  awk '/^<div class="source">\r?$/ { on = 1 } on { s += length($0) + 1 } on && /^<\/div>\r?$/ { on = 0 }
       END { print s }')
pages=$(find "$work/site-sources/source" -maxdepth 1 -name '*.html' | wc -l)
lists=$(find "$work/site-sources/source/used" -name '*.html' | wc -l)

awk -v pc="$plain_cpu" -v pr="$plain_rss" -v sc="$src_cpu" -v sr="$src_rss" \
  -v input="$input" -v sb="$source_bytes" -v ub="$used_bytes" -v pp="$plain_pages" \
  -v fp="$file_pages" -v pages="$pages" -v lists="$lists" -v cb="$code_bytes" 'BEGIN {
  printf "plain export:      %6.2f s processor, %6.0f MB peak\n", pc, pr / 1024
  printf "export --sources:  %6.2f s processor, %6.0f MB peak\n", sc, sr / 1024
  printf "ratio:             %6.2f x time (target 3), %.2f x memory (target 2)\n", sc / pc, sr / pr
  printf "source pages:      %d, showing %.1f MB of scripts in %.1f MB: %.2f bytes per input byte\n", pages, input / 1e6, sb / 1e6, sb / input
  printf "  of which the code: %.1f MB (%.2f bytes per input byte), the frame and navigation: %.1f MB\n", cb / 1e6, cb / input, (sb - cb) / 1e6
  printf "full where-used lists: %d pages, %.1f MB\n", lists, ub / 1e6
  printf "pages at the top:  %.1f MB plain, %.1f MB with source links and where-used lists\n", pp / 1e6, fp / 1e6
  printf "all added bytes per input byte: %.2f\n", (sb + ub + fp - pp) / input
}'
