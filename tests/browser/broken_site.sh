#!/usr/bin/env bash
# Proves that the browser check catches a broken site: the example is exported once, and each
# case below breaks one thing in a copy of it; the checker must then fail and name the fault.
#   broken_site.sh TARSELDOC SOURCE_DIR WORK_DIR
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

[ $# -eq 3 ] || fail "usage: $0 TARSELDOC SOURCE_DIR WORK_DIR"
tarseldoc="$1" source_dir="$2" work="$3"

CHROMIUM="$(find_chromium)" || {
  echo "SKIP: chromium is not installed"
  exit "$SKIP"
}

# Each case: its name, then the problem line that the checker must report.
cases=(
  "missing_picture|player.c.html: the picture shield.png does not load"
  "corrupt_picture|defs.h.html: the picture star.png does not load"
  "missing_uml_picture|uml.html: the picture marker.png does not load"
  "missing_page|index.html: the link camera.c.html leads to no file"
  "misspelt_link|uml.html: the link defs.h.htm leads to no file"
  "missing_stylesheet|hud.c.html: the stylesheet doc.css does not load"
  "unlinked_stylesheet|weapons.c.html: links no stylesheet"
  "foreign_stylesheet|index.html: the stylesheet does not style the header (background rgba(0, 0, 0, 0))"
  "missing_theme_picture|doc.css: the picture url(img/star.svg) does not load"
)

# break_site CASE SITE: does the damage of one case.
break_site() {
  local site="$2"
  case "$1" in
  missing_picture) rm "$site/shield.png" ;;
  corrupt_picture) printf 'no picture' >"$site/star.png" ;;
  missing_uml_picture) rm "$site/marker.png" ;;
  missing_page) rm "$site/camera.c.html" ;;
  misspelt_link) sed -i 's/href="defs.h.html"/href="defs.h.htm"/' "$site/uml.html" ;;
  missing_stylesheet) rm "$site/doc.css" ;;
  unlinked_stylesheet) sed -i 's|<link rel="stylesheet" href="doc.css" media="screen" />||' "$site/weapons.c.html" ;;
  foreign_stylesheet) printf 'p { color: #333333; }\r\n' >"$site/doc.css" ;;
  missing_theme_picture) rm "$site/img/star.svg" ;;
  *) fail "unknown case $1" ;;
  esac
}

rm -rf "$work"
mkdir -p "$work/pristine"
export_example "$tarseldoc" "$source_dir" "$work/pristine/site"

failures=0
for entry in "${cases[@]}"; do
  name="${entry%%|*}" expected="${entry#*|}"
  mkdir -p "$work/$name"
  cp -a "$work/pristine/site" "$work/$name/site"
  break_site "$name" "$work/$name/site"
  if run_checker "$work/$name"; then
    echo "FAIL $name: the checker passed the broken site" >&2
    failures=$((failures + 1))
  elif ! grep -qxF "$expected" "$work/$name/verdict.txt"; then
    echo "FAIL $name: the checker did not report '$expected'; its verdict:" >&2
    cat "$work/$name/verdict.txt" >&2
    failures=$((failures + 1))
  else
    echo "ok   $name: $expected"
  fi
done
[ "$failures" = 0 ] || fail "$failures of ${#cases[@]} broken sites were not caught as expected"
