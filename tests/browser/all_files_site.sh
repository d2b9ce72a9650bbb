#!/usr/bin/env bash
# Exports a small project kept in folders with --all-files and checks in a real browser, from
# file://, that the navigation tree opens a page two folders down and that this page's style
# sheet and picture load. Leaves a screenshot of that page's navigation for the docs.
#   all_files_site.sh TARSELDOC SOURCE_DIR WORK_DIR SCREENSHOT_DIR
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
mkdir -p "$work/project/lib/deep" "$shots"
printf '// Main\r\n#include "lib\\tools.h"\r\n#include "lib\\deep\\far.c"\r\nvar top; // the top\r\n' \
  >"$work/project/main.c"
printf '// Tools\r\nfunction tool(); // a tool\r\n' >"$work/project/lib/tools.h"
printf '// Far away\r\nBMAP* far_pic = "star.png"; // a star\r\nvar far_one; // far\r\n' \
  >"$work/project/lib/deep/far.c"
cp "$source_dir/examples/starfall/gfx/star.png" "$work/project/star.png"
"$tarseldoc" export "$work/project/main.c" -o "$work/site" --all-files --show-bitmaps \
  --search >"$work/export.log" 2>&1 || { cat "$work/export.log" >&2; fail "the export failed"; }
for page in index.html files.html lib/tools.h.html lib/deep/far.c.html star.png; do
  [ -f "$work/site/$page" ] || fail "the export wrote no $page"
done

cp "$here_browser/all_files_check.html" "$here_browser/all_files_check.js" "$work/"
run_page_check "$work" all_files_check.html || fail "the folder navigation does not work"

screenshot "file://$work/site/lib/deep/far.c.html" "$shots/all-files-navigation.png" 1280 900 \
  "$work/screenshots.log"
echo "screenshot in $shots"
