#!/usr/bin/env bash
# The source pages in a real browser, from disk: the example exported with --sources --search
# --cross-links, and a small project of hostile code. A declaration's "source" link lands on its
# marked line, a name in the code on its declaration, an include line on the included source page,
# hostile code runs nothing, and no link or fragment of either site is broken.
#   sources_site.sh TARSELDOC SOURCE_DIR WORK_DIR SCREENSHOT_DIR
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

[ $# -eq 4 ] || fail "usage: $0 TARSELDOC SOURCE_DIR WORK_DIR SCREENSHOT_DIR"
tarseldoc="$1" source_dir="$2" work="$3" shots="$4"

CHROMIUM="$(find_chromium)" || {
  echo "SKIP: chromium is not installed"
  exit "$SKIP"
}

rm -rf "$work"
mkdir -p "$work/hostile" "$shots"
example="$source_dir/examples/starfall"
"$tarseldoc" export "$example/starfall.c" -o "$work/site" --sources --search --cross-links \
  --project-name Starfall >"$work/export.log" 2>&1 || {
  cat "$work/export.log" >&2
  fail "tarseldoc export --sources of the example failed"
}

# Hostile code in comments and strings, which the page must show as text.
printf '%s\n' \
  '// </script><script>parent.ranHostile = 1;</script>' \
  'function f() { // hostile' \
  '  s = "<img src=x onerror=parent.ranHostile=2> & more";' \
  '}' \
  '/* <b>bold</b> <script>parent.ranHostile = 3</script> */' >"$work/hostile/main.c"
"$tarseldoc" export "$work/hostile/main.c" -o "$work/site/hostile" --sources \
  >"$work/export-hostile.log" 2>&1 || {
  cat "$work/export-hostile.log" >&2
  fail "tarseldoc export --sources of the hostile project failed"
}

# place_checker FOLDER SITE [HOSTILE]: the checker in FOLDER, with the list of every page of
# SITE, those in folders too; the hostile site's page is opened on its own.
place_checker() {
  cp "$here_browser/sources_check.html" "$here_browser/sources_check.js" "$1/"
  (
    cd "$1/$2"
    echo "window.siteFolder = \"$2\";"
    [ -z "${3:-}" ] || echo "window.hostilePage = \"$3\";"
    printf 'window.sitePages = ['
    find . -path ./hostile -prune -o -name '*.html' -print | grep -v '/sources_check.html$' |
      sed 's|^\./||' | LC_ALL=C sort | sed 's/.*/"&"/' | paste -sd, -
    echo '];'
  ) >"$1/pages.js"
}
place_checker "$work" site/ site/hostile/source/main.c.html

: >"$work/chromium.log"
run_chromium "$work/chromium.log" --allow-file-access-from-files --virtual-time-budget=60000 \
  --dump-dom "file://$work/sources_check.html" >"$work/dom.html" ||
  echo "the browser ended with status $? (log: $work/chromium.log)" >&2
verdict_of "$work/dom.html" >"$work/verdict.txt"
cat "$work/verdict.txt"
[ "$(head -n 1 "$work/verdict.txt")" = PASS ] || fail "the source pages have broken parts (see above)"
pages=$(find "$work/site" -path "$work/site/hostile" -prune -o -name '*.html' -print | wc -l)
grep -q "^pages $pages," "$work/verdict.txt" || fail "the checker did not read all $pages pages"

# The same site under serve, driven in real time (its pages hold their reload channel open).
server_pid=""
stop_server() { if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; fi; }
trap stop_server EXIT
"$tarseldoc" serve "$example/starfall.c" -o "$work/served" --sources --search --cross-links \
  --project-name Starfall >"$work/serve.log" 2>&1 &
server_pid=$!
url="$(wait_for_line "$work/serve.log" 'serving .* at http://' | sed -E 's/.* at (http:[^ ]*).*/\1/')"
place_checker "$work/served" ""
timeout -k 10 "$BROWSER_TIMEOUT" python3 "$here_browser/read_verdict.py" \
  "${url%/}/sources_check.html" 90 >"$work/verdict-served.txt" 2>"$work/chromium-served.log" || true
echo "== served"
cat "$work/verdict-served.txt"
[ "$(head -n 1 "$work/verdict-served.txt")" = PASS ] || fail "the source pages fail under serve"
stop_server

# A source page at a marked line, and a file page with its source links, for a person to look at.
log="$work/screenshots.log"
: >"$log"
screenshot "file://$work/site/source/player.c.html#L20" "$shots/site-source-wide.png" 1280 1400 "$log"
screenshot "file://$work/site/player.c.html" "$shots/site-file-sources-wide.png" 1280 2000 "$log"
echo "screenshots in $shots"
