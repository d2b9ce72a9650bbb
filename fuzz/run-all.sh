#!/usr/bin/env bash
# Runs every fuzz target one after another:  fuzz/run-all.sh SECONDS_EACH [extra libFuzzer flags]
# Fails when any target finds something (see build-fuzz/artifacts/).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
seconds="${1:?usage: fuzz/run-all.sh SECONDS_EACH}"
shift
status=0
for source in "$here"/*_fuzz.cc; do
  target="$(basename "$source" _fuzz.cc)"
  echo "== fuzz $target for ${seconds}s"
  "$here/run.sh" "$target" "$seconds" "$@" || status=1
done
exit "$status"
