#!/usr/bin/env bash
# Exports a small project with the include graph and checks in a real browser that the UML page
# shows the graph and that a click on a node opens the file's page.
#   graph_site.sh TARSELDOC WORK_DIR
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

[ $# -eq 2 ] || fail "usage: $0 TARSELDOC WORK_DIR"
tarseldoc="$1" work="$2"

CHROMIUM="$(find_chromium)" || {
  echo "SKIP: chromium is not installed"
  exit "$SKIP"
}

rm -rf "$work"
mkdir -p "$work/project"
printf '#include "a&b.h"\r\n#include "c d.h"\r\n#include <missing.h>\r\n' >"$work/project/main.c"
printf '#include "c d.h"\r\n' >"$work/project/a&b.h"
printf '// the end\r\n' >"$work/project/c d.h"
"$tarseldoc" export "$work/project/main.c" -o "$work/site" --include-graph >"$work/export.log" 2>&1 ||
  { cat "$work/export.log" >&2; fail "the export with the include graph failed"; }
[ -f "$work/site/include-graph.svg" ] || fail "the export wrote no include-graph.svg"

cp "$here_browser/graph_check.html" "$here_browser/graph_check.js" "$work/"
run_page_check "$work" graph_check.html || fail "the include graph does not work in the browser"
