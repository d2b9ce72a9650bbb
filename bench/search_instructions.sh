#!/usr/bin/env bash
# Counts the instructions of `export` and `export --search` on one project under callgrind and
# says where the search's share goes: the declarations told to it (ids included), the index on
# the calling thread and on its own threads (callgrind counts a thread apart from its caller), the
# A-Z pages, the index files handed to the output, and what the file pages grow by. Instruction
# counts do not move with the machine's load, unlike the times of bench/search_export.sh.
#   bench/search_instructions.sh          needs build/bin/tarseldoc, tarsel_make_project, valgrind
#   BUILD=DIR WORK=DIR SIZE=S|L bench/search_instructions.sh
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BUILD:-build}" work="${WORK:-${TMPDIR:-/tmp}/tarsel-search-instructions}"
size="${SIZE:-L}"
tarseldoc="$build/bin/tarseldoc" make_project="$build/bin/tarsel_make_project"
for program in "$tarseldoc" "$make_project"; do
  [ -x "$program" ] || { echo "build $program first" >&2; exit 1; }
done
command -v valgrind >/dev/null || { echo "install valgrind" >&2; exit 1; }
rm -rf "$work"
mkdir -p "$work"
"$make_project" --size "$size" "$work/P" >/dev/null

# One run under callgrind into a fresh site; the profile is left in $work/NAME.out.
profile() {
  local name="$1"
  shift
  rm -rf "$work/site"
  valgrind --tool=callgrind --callgrind-out-file="$work/$name.out" "$tarseldoc" export \
    "$work/P/main.c" -o "$work/site" "$@" >/dev/null 2>&1 || true
}
profile plain
profile search --search

# The inclusive count of the first function whose name holds the text, 0 when none does.
# The reader may stop the listing early: the pipe's failure is not the script's.
inclusive() {
  local line
  line=$(callgrind_annotate --inclusive=yes "$work/$1.out" 2>/dev/null | grep -m1 -F -- "$2" || true)
  awk '{gsub(",", "", $1); n = $1 + 0} END {print n + 0}' <<<"$line"
}
total() { sed -n 's/^summary: //p' "$work/$1.out" | head -1; }
plain=$(total plain) searched=$(total search)
az=$(inclusive search 'search::writeDeclarationPages(')
indexMain=$(inclusive search 'search::writeIndex(tarsel::search::EntryList const&, tarsel::search::IndexLayout const&')
threads=$(inclusive search 'pthread_create.c:start_thread')
declared=$(inclusive search 'site::declareToAddOn(')
# The index hands each file to the output as it is built, from within writeIndex.
handed=$(inclusive search 'RunOutput::writePieces(')
indexMain=$((indexMain - handed))
pagesPlain=$(inclusive plain 'site::writeFilePages(')
pagesSearch=$(inclusive search 'site::writeFilePages(')
m() { echo "scale=1; $1 / 1000000" | bc; }
echo "$size, instructions in millions (callgrind):"
printf '%-46s %9s\n' "export" "$(m "$plain")" "export --search" "$(m "$searched")" \
  "  declarations told to the search (ids)" "$(m "$declared")" \
  "  the index, calling thread" "$(m "$indexMain")" \
  "  the index, its own threads" "$(m "$threads")" \
  "  the A-Z pages, written" "$(m "$az")" \
  "  the index files handed to the output" "$(m "$handed")" \
  "  the file pages' growth (ids, permalinks)" "$(m $((pagesSearch - pagesPlain)))" \
  "  the rest" "$(m $((searched - plain - declared - indexMain - threads - az - handed - pagesSearch + pagesPlain)))"
echo "export --search / export: $(echo "scale=2; $searched / $plain" | bc) x," \
  "without the A-Z pages $(echo "scale=2; ($searched - $az) / $plain" | bc) x"
