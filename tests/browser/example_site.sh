#!/usr/bin/env bash
# Exports the bundled example project and checks the site in a real browser: the stylesheet
# applies on every page, and no link or picture is broken. Leaves screenshots of the index page
# and a file page, wide and phone-sized, for a person to look at.
#   example_site.sh TARSELDOC SOURCE_DIR WORK_DIR SCREENSHOT_DIR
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
mkdir -p "$work" "$shots"
export_example "$tarseldoc" "$source_dir" "$work/site"

# The UML page and at least one picture must be there, or the check below proves little.
for page in index.html uml.html hud.c.html; do
  [ -f "$work/site/$page" ] || fail "the export wrote no $page"
done

status=0
run_checker "$work" || status=1
cat "$work/verdict.txt"
[ "$status" = 0 ] || fail "the exported site has broken parts (see above)"

# Every page was opened, and pictures were among what was checked.
pages=$(find "$work/site" -maxdepth 1 -name '*.html' | wc -l)
grep -q "^pages $pages," "$work/verdict.txt" || fail "the checker did not open all $pages pages"
grep -q ", pictures [1-9]" "$work/verdict.txt" || fail "the checker found no pictures"
grep -q ", stylesheetPictures [1-9]" "$work/verdict.txt" ||
  fail "the checker found no pictures in the stylesheet"

# Tall windows, so that each picture shows the whole page with its pictures and navigation.
log="$work/screenshots.log"
: >"$log"
screenshot "file://$work/site/index.html" "$shots/site-index-wide.png" 1280 900 "$log"
screenshot "file://$work/site/index.html" "$shots/site-index-phone.png" 390 1500 "$log"
screenshot "file://$work/site/hud.c.html" "$shots/site-file-wide.png" 1280 2600 "$log"
screenshot "file://$work/site/hud.c.html" "$shots/site-file-phone.png" 390 3000 "$log"
# The theme's dark colours, as a reader whose system prefers them sees the page.
screenshot "file://$work/site/hud.c.html" "$shots/site-file-dark-wide.png" 1280 2600 "$log" \
  --force-dark-mode
echo "screenshots in $shots"
