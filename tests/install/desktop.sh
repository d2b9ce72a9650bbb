# The applications menu entry: valid, and pointing at a program and an icon that are installed.
# shellcheck shell=bash

desktop_key() {
  sed -n "s/^$2=//p" "$1" | head -n 1
}

check_desktop_entry_valid() {
  local entry="$1/share/applications/$APP_ID.desktop"
  capture desktop-file-validate "$entry"
  [ "$rc" -eq 0 ] && [ -z "$out$err" ] || fail "desktop-file-validate $entry:"$'\n'"$out$err"
}

check_desktop_entry_targets() {
  local entry="$1/share/applications/$APP_ID.desktop" key program icon
  [ "$(desktop_key "$entry" Name)" = "Tarsel Documentation" ] ||
    fail "Name is not the window's name 'Tarsel Documentation'" || return 1
  grep -q '^Categories=\(.*;\)\?Development;' "$entry" ||
    fail "the entry is not in the Development category" || return 1
  for key in Exec TryExec; do
    program=$(desktop_key "$entry" "$key" | cut -d' ' -f1)
    [ -x "$1/bin/$program" ] || fail "$key names '$program', which is not in $1/bin" || return 1
  done
  icon=$(desktop_key "$entry" Icon)
  [ -f "$1/share/icons/hicolor/scalable/apps/$icon.svg" ] ||
    fail "Icon '$icon' has no scalable picture" || return 1
  [ -f "$1/share/icons/hicolor/48x48/apps/$icon.png" ] ||
    fail "Icon '$icon' has no 48x48 picture"
}
