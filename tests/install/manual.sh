# The manual pages: they format without a warning, man and the whatis index find them, and the
# one of tarseldoc documents exactly the options that `tarseldoc --help` lists.
# shellcheck shell=bash

render_manual() {
  # A wide page, so that no option is hyphenated or broken across lines.
  LC_ALL=C MANWIDTH=1000 man --warnings -l "$1"
}

check_manual_formats() {
  local page="$1/share/man/man1/$2.1.gz"
  capture render_manual "$page"
  [ "$rc" -eq 0 ] && [ -n "$out" ] && [ -z "$err" ] ||
    fail "man --warnings $page (exit $rc):"$'\n'"$err" || return 1
  capture lexgrog "$page"
  [ "$rc" -eq 0 ] && grep -q "\"$2 - " <<<"$out" ||
    fail "lexgrog finds no NAME line for $2 in $page: $out $err" || return 1
  capture man -M "$1/share/man" -w "$2"
  [ "$out" = "$page" ] || fail "man -M $1/share/man does not find $2 ($out$err)" || return 1
  zcat "$page" | grep -q "^\.TH .* \"tarseldoc $VERSION\"" ||
    fail "$page does not carry version $VERSION in its .TH line"
}

# The option names in a text: a dash or two after a blank, a bracket, a comma or a bar.
option_names() {
  grep -oE '(^|[][ ,|(])--?[a-z][a-z-]*' | sed 's/^[][ ,|(]//' | sort -u
}

check_manual_matches_help() {
  local help manual
  help=$("$1/bin/tarseldoc" --help) || fail "--help failed" || return 1
  manual=$(render_manual "$1/share/man/man1/tarseldoc.1.gz") || return 1
  diff <(option_names <<<"$help") <(option_names <<<"$manual") ||
    fail "the options differ ('<' only in --help, '>' only in the manual)" || return 1
  local command synopsis
  synopsis=$(sed -n '/^SYNOPSIS/,/^DESCRIPTION/p' <<<"$manual")
  for command in $(sed -n 's/^\(Usage:\)\? *tarseldoc \([a-z]\+\) .*/\2/p' <<<"$help"); do
    grep -q "^ *tarseldoc $command " <<<"$synopsis" ||
      fail "the manual's synopsis lacks 'tarseldoc $command'" || return 1
  done
}
