# What an installation holds, and checks of the installed files themselves.
# shellcheck shell=bash

APP_ID=org.tarseldoc.TarselDocumentation

# The icon sizes we ship, from the PNGs in data/icons.
icon_sizes() {
  find "$ROOT/data/icons" -name 'tarseldoc-*.png' | sed 's/.*tarseldoc-\([0-9]*\)\.png/\1/' |
    sort -n
}

# Every file an installation should hold, relative to its prefix, sorted.
expected_files() {
  {
    echo bin/tarseldoc
    # The include graph's layout process, where it is built (not on Windows).
    [ -f "$ROOT/src/graph/CMakeLists.txt" ] && echo libexec/tarseldoc/tarsel-layout
    echo share/man/man1/tarseldoc.1.gz
    (cd "$ROOT/templates" && find . -type f | sed 's|^\./|share/tarseldoc/templates/|')
    if [ "$GUI" = yes ]; then
      echo bin/tarseldoc-gui
      echo share/man/man1/tarseldoc-gui.1.gz
      echo "share/applications/$APP_ID.desktop"
      echo "share/icons/hicolor/scalable/apps/$APP_ID.svg"
      for size in $(icon_sizes); do echo "share/icons/hicolor/${size}x${size}/apps/$APP_ID.png"; done
    fi
  } | sort
}

# The prefix holds exactly the expected files: nothing missing, nothing stray.
check_installed_files() {
  local prefix="$1" actual
  actual=$(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | sort)
  diff <(expected_files) <(echo "$actual") ||
    fail "the installed files differ from the expected ones ('<' missing, '>' stray)"
}

check_programs_executable() {
  local program
  for program in "$1"/bin/*; do
    [ -x "$program" ] || fail "$program is not executable" || return 1
  done
}

check_templates_unchanged() {
  diff -r "$ROOT/templates" "$1/share/tarseldoc/templates"
}

# Each PNG sits in the folder of its own size, so that desktops pick the sharp one.
check_icon_sizes() {
  local size png
  for size in $(icon_sizes); do
    png="$1/share/icons/hicolor/${size}x${size}/apps/$APP_ID.png"
    [ "$(png_size "$png")" = "${size}x${size}" ] ||
      fail "$png is $(png_size "$png"), not ${size}x${size}" || return 1
  done
}
