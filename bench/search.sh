#!/usr/bin/env bash
# The site's search on the example project, L and a project of 10,000 files: the index's files
# and bytes per declaration (raw and gzipped, each file on its own, as a server sends them), and
# in headless Chromium from file:// the time from the first keystroke to results and of each
# further keystroke (typed back to back, and at a fast typist's pace), with what each query
# loaded.
#   bench/search.sh BUILD_DIR WORK_DIR
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 BUILD_DIR WORK_DIR" >&2; exit 2; }
build="$1" work="$2"
here="$(cd "$(dirname "$0")" && pwd)"
source_dir="$here/.."
mkdir -p "$work"

# An exact name, a beginning, a later part of a name, a word of the comments, one typo, and a
# name of the example project.
queries=(player_move12 player_mo move12 frame plaer_move1 ship)

measure() {
  local label="$1" main="$2" site="$work/$1-site"
  rm -rf "$site"
  echo "== $label"
  "$build/bin/tarsel_search_site" "$main" "$site" "$source_dir/templates" | tee "$work/$label.txt"
  local count raw gz
  count="$(awk '/^declarations/ { print $2 }' "$work/$label.txt")"
  raw="$(cat "$site"/search/*.js | wc -c)"
  gz=0
  for f in "$site"/search/*.js; do gz=$((gz + $(gzip -9 -c "$f" | wc -c))); done
  echo "root.js $(wc -c <"$site/search/root.js") bytes"
  awk -v c="$count" -v r="$raw" -v g="$gz" \
    'BEGIN { if (c > 0) printf "bytes per declaration: %.1f raw, %.1f gzipped\n", r / c, g / c }'
  python3 "$here/search_bench.py" "$site" "${queries[@]}"
  # The same typed at a fast typist's pace, with the time between keys that the box has in use.
  python3 "$here/search_bench.py" --pace 120 "$site" "${queries[@]}"
}

measure example "$source_dir/examples/starfall/starfall.c"
for shape in "L --size L" "10k --files 10000"; do
  read -r label args <<<"$shape"
  if [ ! -f "$work/$label/main.c" ]; then
    rm -rf "${work:?}/$label"
    # shellcheck disable=SC2086 # the shape's arguments are meant to split
    "$build/bin/tarsel_make_project" $args "$work/$label" >/dev/null
  fi
  measure "$label" "$work/$label/main.c"
done
