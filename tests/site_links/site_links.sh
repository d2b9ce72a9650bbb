#!/usr/bin/env bash
# Exports whole sites and runs the link checker (tests/support/link_checker.py) over them.
#   site_links.sh checker PYTHON WORK                      the checker finds what it should
#   site_links.sh example PYTHON WORK TARSELDOC SOURCE_DIR the example, with search and links
#   site_links.sh odd-names PYTHON WORK TARSELDOC          names a link cannot hold as they are
#   site_links.sh two-paths PYTHON WORK TARSELDOC          one header reached under two paths
# The odd names are written here, at run time, so that none lies in the repository.
set -euo pipefail

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

[ $# -ge 3 ] || fail "usage: $0 checker|example|odd-names|two-paths PYTHON WORK [TARSELDOC [SOURCE_DIR]]"
mode="$1" python="$2" work="$3"
checker="$(cd "$(dirname "$0")/../support" && pwd)/link_checker.py"
rm -rf "$work"
mkdir -p "$work"

# export_site TARSELDOC MAIN SITE [OPTIONS...]: exports, failing with the log when it fails.
export_site() {
  local tarseldoc="$1" main="$2" site="$3"
  shift 3
  mkdir -p "$site"
  "$tarseldoc" export "$main" -o "$site" "$@" >"$site.log" 2>&1 || {
    cat "$site.log" >&2
    fail "tarseldoc export $main failed"
  }
}

# check [--raw-bytes] SITE: the checker must pass.
check() {
  "$python" "$checker" "$@" || fail "broken links in ${*: -1} (see above)"
}

case "$mode" in
checker)
  # A site with one fault of each kind: the checker must name each, and pass the good links.
  site="$work/site"
  mkdir -p "$site/sub" "$site/search"
  printf '<p id="top">x</p>\n' >"$site/there.html"
  printf '<p id="deep">x</p><a name="named">x</a>\n' >"$site/sub/deep.html"
  printf 'x' >"$site/lvl#2.c.html"
  printf 'x' >"$site/caf"$'\xE9'".c.html"
  printf 'x' >"$site/Boss.c.html"
  printf '%s\n' \
    '<html><head><link rel="stylesheet" href="doc.css"><script src="search/x.js"></script></head>' \
    '<a href="there.html#top">good</a> <a href="sub/deep.html#named">good</a>' \
    '<a href="https://tarseldoc.org/">off the site</a> <a href="#here">good</a>' \
    '<a href="lvl%232.c.html">good</a> <a href="caf%E9.c.html">good</a>' \
    '<a href=" there.html?q=1 ">good</a> <a href="sub\deep.html">good</a>' \
    '<p id="here"></p>' \
    '<a href="missing.html">1</a> <a href="there.html#nowhere">2</a>' \
    '<a href="lvl#2.c.html">3</a> <a href="boss.c.html">4</a>' \
    '<a href="../outside.html">5</a> <img src="gone.png"> <a href="#absent">6</a>' >"$site/index.html"
  printf '<a href="caf\xE9.c.html">raw</a>\n' >"$site/raw.html"
  printf 'body{}' >"$site/doc.css"
  printf 'x' >"$site/search/x.js"
  printf 'tarselSearchData("files",[["there.c","there.html"],["gone.c","gone.c.html"]]);\n' \
    >"$site/search/files.js"
  printf '%s\n' 'tarselSearchData("c0",[[""],[["a",0,0,0,"top",0],["b",0,0,0,"top",0],'\
'["c",0,0,0,"none",0],["d",0,1,0,"x",0]]]);' >"$site/search/c0.js"
  status=0
  "$python" "$checker" "$site" >"$work/out.txt" 2>"$work/err.txt" || status=$?
  cat "$work/out.txt" "$work/err.txt"
  [ "$status" = 1 ] || fail "the checker exited $status on a broken site, not 1"
  for fault in \
    "index.html: 'missing.html': no file 'missing.html' in the site" \
    "index.html: 'there.html#nowhere': no id 'nowhere' on there.html" \
    "index.html: 'lvl#2.c.html': no file 'lvl' in the site" \
    "index.html: 'boss.c.html': no file 'boss.c.html' in the site" \
    "index.html: '../outside.html': leads out of the site folder" \
    "index.html: 'gone.png': no file 'gone.png' in the site" \
    "index.html: '#absent': no id 'absent' on index.html" \
    "raw.html: 'caf\\xe9.c.html': holds bytes past ASCII as they are" \
    "search index, b: 'there.html#top': a second entry for the declaration 'a' leads there" \
    "search index, c: 'there.html#none': no id 'none' on there.html" \
    "search index, d: 'gone.c.html#x': no file 'gone.c.html' in the site"; do
    grep -qF -- "$fault" "$work/err.txt" || fail "the checker did not say: $fault"
  done
  faults=$(wc -l <"$work/err.txt")
  [ "$faults" = 11 ] || fail "the checker said $faults faults, not 11"
  # Raw bytes past ASCII name the file byte for byte when the site is meant for that.
  rm "$site/index.html" "$site/search/c0.js" "$site/search/files.js"
  check --raw-bytes "$site"
  # Bad usage and a missing folder.
  status=0
  "$python" "$checker" >/dev/null 2>&1 || status=$?
  [ "$status" = 2 ] || fail "the checker exited $status without a folder, not 2"
  status=0
  "$python" "$checker" "$work/none" >/dev/null 2>&1 || status=$?
  [ "$status" = 2 ] || fail "the checker exited $status on a missing folder, not 2"
  ;;
example)
  [ $# -eq 5 ] || fail "usage: $0 example PYTHON WORK TARSELDOC SOURCE_DIR"
  example="$5/examples/starfall"
  export_site "$4" "$example/starfall.c" "$work/site" --search --cross-links --show-bitmaps \
    --uml-image "$example/gfx/marker.png"
  check "$work/site"
  ;;
odd-names)
  [ $# -eq 4 ] || fail "usage: $0 odd-names PYTHON WORK TARSELDOC"
  # One function in each file, whose comment links to the main file's; the main file, whose
  # name no directive can hold, includes them all and links to each.
  game="$work/game"
  mkdir -p "$game"
  names=("lvl 2.c" "lvl#2.c" "pct%41.c" "what?.c" "a&b.c" "caf"$'\xE9'".c" "Boss.c" "boss.c")
  main="$game/say\"hi\".c"
  : >"$main"
  calls=""
  for i in "${!names[@]}"; do
    printf '#include "%s"\n' "${names[$i]}" >>"$main"
    printf 'function f%d() { // back to start()\n' "$i" >"$game/${names[$i]}"
    calls="$calls f$i()"
  done
  printf 'function start() { // calls%s\n' "$calls" >>"$main"
  export_site "$4" "$main" "$work/default"
  check --raw-bytes "$work/default"
  export_site "$4" "$main" "$work/site" --search --cross-links
  check "$work/site"
  ;;
two-paths)
  [ $# -eq 4 ] || fail "usage: $0 two-paths PYTHON WORK TARSELDOC"
  game="$work/game"
  mkdir -p "$game/sub"
  printf '#include "a.h"\n#include "sub/x.c"\n#include "A.h"\nfunction start() { // reads `a_var`\n' \
    >"$game/main.c"
  printf 'var a_var; // the shared one\n' >"$game/a.h"
  printf '#include "../a.h"\nfunction in_x() { // calls start()\n' >"$game/sub/x.c"
  export_site "$4" "$game/main.c" "$work/site" --search --cross-links
  check "$work/site"
  ;;
*)
  fail "unknown mode $mode"
  ;;
esac
echo "PASS"
