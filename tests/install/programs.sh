# The installed command line: it runs without the source tree and finds its templates.
# shellcheck shell=bash

# Exports the example project with the given program into a fresh folder and checks the site;
# the stylesheet must come from the given template folder.
export_example() {
  local program="$1" site="$2" templates="$3"
  rm -rf "$site"
  # Run from elsewhere, so that nothing is found through the working folder. Every check runs in
  # a subshell of its own, so the change of folder stays in it.
  cd / && expect_exit 0 "$program" export "$EXAMPLE" -o "$site" || return 1
  local page
  for page in index.html starfall.c.html defs.h.html doc.css img/sky.svg img/star.svg; do
    [ -f "$site/$page" ] || fail "$program wrote no $page into $site" || return 1
  done
  # The stylesheet is written with CR LF line ends; its text is the template's.
  diff <(tr -d '\r' <"$site/doc.css") "$templates/doc.css" ||
    fail "$site/doc.css is not the one from $templates"
}

check_version() {
  expect_exit 0 "$1/bin/tarseldoc" --version || return 1
  [ "$out" = "tarseldoc $VERSION" ] || fail "--version printed '$out', not 'tarseldoc $VERSION'"
}

check_scan() {
  cd / && expect_exit 0 "$1/bin/tarseldoc" scan "$EXAMPLE" || return 1
  grep -qx '    starfall.c' <<<"$out" && grep -q '^Code files: [1-9]' <<<"$out" ||
    fail "the scan shows no main file or no code files:"$'\n'"$out"
}

check_export() {
  export_example "$1/bin/tarseldoc" "$WORK/site-$2" "$1/share/tarseldoc/templates"
}

# Templates beside the program win over the installed ones, as in a build tree.
check_program_folder_first() {
  local beside="$WORK/beside"
  rm -rf "$beside" && mkdir -p "$beside"
  cp "$1/bin/tarseldoc" "$beside/"
  cp -r "$ROOT/templates/." "$beside/"
  echo '/* the copy beside the program */' >>"$beside/doc.css"
  export_example "$beside/tarseldoc" "$WORK/site-beside" "$beside"
}

# A program copied away from its prefix falls back to the data folder it was installed for.
check_configured_data_folder() {
  local lone="$WORK/lone/bin"
  rm -rf "$WORK/lone" && mkdir -p "$lone"
  cp "$PREFIX/bin/tarseldoc" "$lone/"
  export_example "$lone/tarseldoc" "$WORK/site-lone" "$PREFIX/share/tarseldoc/templates"
}

# With no templates anywhere, the export fails and says which file it missed.
check_missing_templates_named() {
  [ ! -e "$PREFIX" ] || fail "$PREFIX still exists" || return 1
  cd / && expect_exit 1 "$WORK/lone/bin/tarseldoc" export "$EXAMPLE" -o "$WORK/site-none" ||
    return 1
  grep -q 'doc\.css' <<<"$err" || fail "the message does not name doc.css: $err"
}

# A symbolic link elsewhere, as in a bin folder on PATH, runs the program in its own prefix.
check_symbolic_link() {
  local links="$WORK/links/bin"
  rm -rf "$WORK/links" && mkdir -p "$links"
  ln -s "$1/bin/tarseldoc" "$links/tarseldoc"
  export_example "$links/tarseldoc" "$WORK/site-link" "$1/share/tarseldoc/templates"
}
