# Helpers for the install checks: a check is a shell function that prints why it failed and
# returns non-zero; `check` runs one, reports it and counts it.
# shellcheck shell=bash

passed=0
failed=0

check() {
  local name="$1"
  shift
  local log
  log=$(mktemp)
  if ("$@") >"$log" 2>&1; then
    passed=$((passed + 1))
    echo "ok - $name"
  else
    failed=$((failed + 1))
    echo "FAIL - $name"
    sed 's/^/    /' "$log"
  fi
  rm -f "$log"
}

summary() {
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}

fail() {
  echo "$*"
  return 1
}

# Runs a command, keeping its output in $out and $err and its exit code in $rc.
capture() {
  local o e
  o=$(mktemp)
  e=$(mktemp)
  rc=0
  "$@" >"$o" 2>"$e" || rc=$?
  out=$(cat "$o")
  err=$(cat "$e")
  rm -f "$o" "$e"
}

# Fails unless the command exits with the expected code.
expect_exit() {
  local want="$1"
  shift
  capture "$@"
  [ "$rc" -eq "$want" ] ||
    fail "'$*' exited with $rc, not $want"$'\n'"stdout: $out"$'\n'"stderr: $err"
}

# Width and height of a PNG file, from its IHDR chunk.
png_size() {
  local w h
  w=$(od -An -tu1 -j16 -N4 "$1" | awk '{print $1*16777216 + $2*65536 + $3*256 + $4}')
  h=$(od -An -tu1 -j20 -N4 "$1" | awk '{print $1*16777216 + $2*65536 + $3*256 + $4}')
  echo "${w}x${h}"
}
