# Helpers for the browser checks of an exported site: export the example project, open the
# site in headless Chromium with the checker page, take screenshots.
# shellcheck shell=bash

# Exit status that CTest takes for a skipped test (SKIP_RETURN_CODE in tests/browser.cmake).
# shellcheck disable=SC2034 # used by the scripts that source this file
SKIP=77

# Seconds one browser run may take before it is stopped.
BROWSER_TIMEOUT=120

here_browser="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Prints the path of the browser, or fails when none is installed.
find_chromium() {
  command -v chromium || command -v chromium-browser
}

# Runs the browser headless on a fresh profile with the given arguments. Its own chatter (it
# has no session bus here) goes to LOG; standard output is passed through.
run_chromium() {
  local log="$1"
  shift
  local profile status=0
  profile="$(mktemp -d "${TMPDIR:-/tmp}/tarsel-browser.XXXXXX")"
  # Root needs --no-sandbox; the networking flags keep it from calling home, which this
  # machine refuses.
  timeout -k 10 "$BROWSER_TIMEOUT" "$CHROMIUM" --headless --no-sandbox --disable-gpu \
    --no-first-run --disable-background-networking --disable-component-update --disable-sync \
    --disable-default-apps --disable-extensions --disable-dev-shm-usage --mute-audio \
    --user-data-dir="$profile" "$@" 2>>"$log" || status=$?
  rm -rf "$profile"
  return "$status"
}

# export_example TARSELDOC SOURCE_DIR SITE: writes the site of the bundled example, with the
# bitmaps shown and a UML picture, into SITE.
export_example() {
  local example="$2/examples/starfall"
  rm -rf "$3"
  "$1" export "$example/starfall.c" -o "$3" --show-bitmaps --uml-image "$example/gfx/marker.png" \
    --project-name "Starfall" --headline "Starfall - a small space shooter" \
    >"$3.export.log" 2>&1 || {
    cat "$3.export.log" >&2
    fail "tarseldoc export of the example failed"
  }
}

# prepare_checker WORK: places the checker page beside WORK/site with the list of its pages.
prepare_checker() {
  local work="$1" page first=1
  cp "$here_browser/check.html" "$here_browser/check.js" "$work/"
  {
    echo 'window.siteFolder = "site/";'
    printf 'window.sitePages = ['
    for page in "$work"/site/*.html; do
      [ -e "$page" ] || continue
      page="$(basename "$page")"
      [ "$first" = 1 ] || printf ', '
      first=0
      page="${page//\\/\\\\}"
      printf '"%s"' "${page//\"/\\\"}"
    done
    echo '];'
  } >"$work/pages.js"
}

# wait_for_line LOG PATTERN: the first line of LOG matching PATTERN, once it is there.
wait_for_line() {
  for _ in $(seq 1 300); do
    if grep -m 1 -E "$2" "$1"; then return 0; fi
    sleep 0.1
  done
  fail "no line matching '$2' in $1: $(cat "$1")"
}

# verdict_of DOM: the text of <pre id="verdict"> in a dumped page, with the HTML escapes undone.
verdict_of() {
  awk '/<pre id="verdict">/ { on = 1 } on { print } on && /<\/pre>/ { exit }' "$1" |
    sed -e 's/<pre id="verdict">//' -e 's|</pre>.*||' \
      -e 's/&lt;/</g' -e 's/&gt;/>/g' -e 's/&quot;/"/g' -e 's/&amp;/\&/g'
}

# run_checker WORK: opens the checker page and writes its verdict into WORK/verdict.txt.
# Succeeds only when the verdict is PASS.
run_checker() {
  local work="$1"
  prepare_checker "$work"
  : >"$work/chromium.log"
  # Virtual time runs while nothing loads, so the budget only bounds the checker's own waits.
  run_chromium "$work/chromium.log" --allow-file-access-from-files --virtual-time-budget=60000 \
    --dump-dom "file://$work/check.html" >"$work/dom.html" ||
    echo "the browser ended with status $? (log: $work/chromium.log)" >&2
  verdict_of "$work/dom.html" >"$work/verdict.txt"
  if [ ! -s "$work/verdict.txt" ]; then
    echo "no verdict from the checker page; last lines of $work/chromium.log:" >&2
    tail -n 20 "$work/chromium.log" >&2
    echo "FAIL" >"$work/verdict.txt"
  fi
  [ "$(head -n 1 "$work/verdict.txt")" = PASS ]
}

# run_page_check WORK PAGE: opens WORK/PAGE, a check page that writes its verdict into
# <pre id="verdict">, and writes that verdict into WORK/verdict.txt and on standard output.
# Succeeds only when the verdict is PASS.
run_page_check() {
  local work="$1" page="$2"
  : >"$work/chromium.log"
  run_chromium "$work/chromium.log" --allow-file-access-from-files --virtual-time-budget=30000 \
    --dump-dom "file://$work/$page" >"$work/dom.html" || true
  awk '/<pre id="verdict">/ { on = 1 } on { print } on && /<\/pre>/ { exit }' "$work/dom.html" |
    sed -e 's/<pre id="verdict">//' -e 's|</pre>.*||' -e 's/&amp;/\&/g' >"$work/verdict.txt"
  cat "$work/verdict.txt"
  [ "$(head -n 1 "$work/verdict.txt")" = PASS ]
}

# screenshot URL PNG WIDTH HEIGHT LOG [BROWSER_FLAG...]: a picture of the page at that window
# size.
screenshot() {
  local url="$1" png="$2" width="$3" height="$4" log="$5"
  shift 5
  rm -f "$png"
  run_chromium "$log" --hide-scrollbars --window-size="$width,$height" --screenshot="$png" "$@" \
    "$url" >/dev/null || fail "the browser could not take the screenshot $png (log: $log)"
  [ -s "$png" ] || fail "the screenshot $png was not written (log: $log)"
}
