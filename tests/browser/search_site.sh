#!/usr/bin/env bash
# The site's search box in a real browser, from disk and from a server: each tier of the ranking,
# the keys, the kind filter, hostile names and comments, a name in Windows-1252 bytes, an index
# that lost its files of comment words, results past the box's budget of files, the query in the
# address, a prototype and its definition.
#   search_site.sh export TARSELDOC WORK_DIR
#       the site of `tarseldoc export --search`, from disk and from `tarseldoc serve --search`
#   search_site.sh fixture FIXTURE_TOOL TEMPLATES WORK_DIR
#       hand-written pages with a real index (tarsel_search_fixture), from disk and from a plain
#       HTTP server; for as long as the export cannot write the index itself
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

[ $# -ge 3 ] || fail "usage: $0 export TARSELDOC WORK_DIR | fixture FIXTURE_TOOL TEMPLATES WORK_DIR"
mode="$1"
work="${*: -1}"

CHROMIUM="$(find_chromium)" || {
  echo "SKIP: chromium is not installed"
  exit "$SKIP"
}

rm -rf "$work"
mkdir -p "$work"
server_pid=""
stop_server() { if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; fi; }
trap stop_server EXIT

# check_site LABEL URL_OF_CHECKER: opens the checker page and fails unless its verdict is PASS.
check_site() {
  local label="$1" url="$2"
  : >"$work/chromium-$label.log"
  run_chromium "$work/chromium-$label.log" --allow-file-access-from-files \
    --virtual-time-budget=60000 --dump-dom "$url" >"$work/dom-$label.html" || true
  verdict_of "$work/dom-$label.html" >"$work/verdict-$label.txt"
  show_verdict "$label"
}

# check_live_site LABEL URL_OF_CHECKER: the same for `serve`, whose pages hold their reload
# channel open: virtual time runs only while nothing loads, so there the browser is driven in
# real time through its DevTools pipe.
check_live_site() {
  local label="$1" url="$2"
  timeout -k 10 "$BROWSER_TIMEOUT" python3 "$here_browser/read_verdict.py" "$url" 90 \
    >"$work/verdict-$label.txt" 2>"$work/chromium-$label.log" || true
  show_verdict "$label"
}

show_verdict() {
  local label="$1"
  echo "== $label"
  cat "$work/verdict-$label.txt"
  [ "$(head -n 1 "$work/verdict-$label.txt")" = PASS ] || fail "the search box fails from $label"
}

# place_checker SITE: the checker beside the site's pages, so it reaches them from disk and from
# a server alike.
place_checker() {
  cp "$here_browser/search_check.html" "$here_browser/search_check.js" "$1/"
}

if [ "$mode" = fixture ]; then
  [ $# -eq 4 ] || fail "usage: $0 fixture FIXTURE_TOOL TEMPLATES WORK_DIR"
  "$2" "$work/site" "$3" || fail "the fixture site could not be written"
  place_checker "$work/site"
  check_site disk "file://$work/site/search_check.html?nopage"
  command -v python3 >/dev/null || {
    echo "SKIP: no python3 to serve the fixture site"
    exit "$SKIP"
  }
  python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$work/site" >"$work/server.log" 2>&1 &
  server_pid=$!
  port="$(wait_for_line "$work/server.log" 'port [0-9]+' | sed -E 's/.*port ([0-9]+).*/\1/')"
  check_site server "http://127.0.0.1:$port/search_check.html?nopage"
  exit 0
fi

if [ "$mode" != export ] || [ $# -ne 3 ]; then
  fail "usage: $0 export TARSELDOC WORK_DIR"
fi
tarseldoc="$2"
project="$work/project"
mkdir -p "$project"
printf '// Search check\r\n#include "defs.h"\r\n#include "player.c"\r\n#include "hud.c"\r\n' \
  >"$project/main.c"
printf '%s\r\n' 'action player_init(); // declared ahead' >"$project/defs.h"
printf '%s\r\n' \
  'function player_move(speed) { // moves the player along its path' '}' \
  'function player_move_fast() { // the same, twice as fast' '}' \
  'action player_init() { // called once at start' '}' \
  'var player_speed = 3; // in quants per tick' \
  $'STRING* caf\xe9_menu = "x"; // le caf\xe9 du coin' >"$project/player.c"
printf '%s\r\n' \
  'var hud_blip = 0; // the radar dot' \
  'PANEL* hud_panel = { // shown while the game runs' '}' \
  "PANEL* player_hud = { // the player's own panel" '}' \
  'function <img src=x onerror=top.hits++>() { // </script><img src=y onerror=top.hits++>' \
  '}' >"$project/hud.c"

"$tarseldoc" export "$project/main.c" -o "$work/site" --search >"$work/export.log" 2>&1 ||
  { cat "$work/export.log" >&2; fail "the export with search failed"; }
[ -f "$work/site/search/root.js" ] || fail "the export wrote no search/root.js"
place_checker "$work/site"
check_site disk "file://$work/site/search_check.html"
# An index that lost a kind of file: the box says so rather than showing nothing.
cp -r "$work/site" "$work/nowords"
rm "$work"/nowords/search/w*.js
check_site nowords "file://$work/nowords/search_check.html?nowords"

"$tarseldoc" serve "$project/main.c" -o "$work/served" --search >"$work/serve.log" 2>&1 &
server_pid=$!
url="$(wait_for_line "$work/serve.log" 'serving .* at http://' | sed -E 's/.* at (http:[^ ]*).*/\1/')"
url="${url%/}"
place_checker "$work/served"
command -v python3 >/dev/null || {
  echo "SKIP: no python3 to drive the browser over serve"
  exit "$SKIP"
}
check_live_site server "$url/search_check.html"
