# The Debian package: its fields, its files, and programs that work once unpacked.
# shellcheck shell=bash

build_package() {
  rm -f "$BUILD"/tarseldoc_*.deb
  (cd "$BUILD" && cpack -G DEB) >"$WORK/cpack.log" 2>&1 || {
    cat "$WORK/cpack.log"
    return 1
  }
  DEB=$(ls "$BUILD"/tarseldoc_"$VERSION"_*.deb)
}

check_package_fields() {
  local field want depends
  for field in Package:tarseldoc Version:"$VERSION" Section:devel \
    Homepage:https://tarseldoc.org/; do
    want="${field#*:}"
    [ "$(dpkg-deb -f "$DEB" "${field%%:*}")" = "$want" ] ||
      fail "${field%%:*} is '$(dpkg-deb -f "$DEB" "${field%%:*}")', not '$want'" || return 1
  done
  # The long description keeps to lines of at most 80 characters.
  dpkg-deb -f "$DEB" Description | awk 'length > 80 {bad = 1; print "too long: " $0} END {exit bad}' ||
    return 1
  depends=$(dpkg-deb -f "$DEB" Depends)
  local names
  names=$(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ .*//')
  local packages=(libc6 libstdc++6)
  [ "$GUI" = yes ] && packages+=(libqt6core6 libqt6gui6 libqt6widgets6 qt6-qpa-plugins)
  for want in "${packages[@]}"; do
    grep -qxF "$want" <<<"$names" ||
      fail "Depends lacks $want: $depends" || return 1
  done
}

# The package holds what `cmake --install` puts into a prefix, under /usr, owned by root.
check_package_files() {
  local listing files
  listing=$(dpkg-deb -c "$DEB")
  files=$(awk '$1 !~ /^d/ {print $6}' <<<"$listing" | sed 's|^\./usr/||' | sort)
  diff <(expected_files) <(echo "$files") ||
    fail "the package's files differ from the expected ones ('<' missing, '>' stray)" ||
    return 1
  awk '$2 != "root/root" {print "not owned by root: " $6; bad = 1} END {exit bad}' <<<"$listing"
}

# Unpacked anywhere, the programs find the packaged templates through their relative place.
check_package_unpacked() {
  rm -rf "$WORK/debroot"
  dpkg-deb -x "$DEB" "$WORK/debroot" || return 1
  check_export "$WORK/debroot/usr" package
}

# apt would find every dependency: a dry run of the install, which changes nothing.
check_package_installable() {
  capture apt-get install --simulate --no-install-recommends "$DEB"
  [ "$rc" -eq 0 ] || fail "apt-get install --simulate $DEB:"$'\n'"$out"$'\n'"$err"
}
