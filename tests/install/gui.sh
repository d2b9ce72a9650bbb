# The installed window: its libraries resolve and it starts and keeps running.
# shellcheck shell=bash

check_gui_libraries() {
  capture ldd "$1/bin/tarseldoc-gui"
  [ "$rc" -eq 0 ] && ! grep -q 'not found' <<<"$out" || fail "ldd:"$'\n'"$out$err"
}

# Started without a display, it must still be running after a few seconds (timeout's 124).
check_gui_starts() {
  capture env QT_QPA_PLATFORM=offscreen timeout 5 "$1/bin/tarseldoc-gui"
  [ "$rc" -eq 124 ] || fail "tarseldoc-gui ended with $rc:"$'\n'"$out$err"
}
