#!/usr/bin/env bash
# Runs one fuzz target for a while:  fuzz/run.sh TARGET SECONDS [extra libFuzzer flags]
# TARGET is extract, discovery, export, project_file, request or lsp. Builds the targets with clang in
# build-fuzz (or $TARSEL_FUZZ_BUILD) when needed. Starts from the committed seeds in fuzz/corpus/TARGET and keeps
# what it learns in BUILD/corpus/TARGET, so the committed seeds stay small; a crash, a failed
# check, a hang (one input over 120 s) or a leak is saved under BUILD/artifacts/ and fails the run.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$here")"
target="${1:?usage: fuzz/run.sh TARGET SECONDS}"
seconds="${2:?usage: fuzz/run.sh TARGET SECONDS}"
shift 2
build="${TARSEL_FUZZ_BUILD:-$root/build-fuzz}"

# Several runs may start at once: one builds at a time.
mkdir -p "$build"
(
  flock 9
  if [ ! -f "$build/build.ninja" ]; then
    CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DTARSEL_BUILD_FUZZ=ON -DTARSEL_BUILD_GUI=OFF -DTARSEL_BUILD_BENCH=OFF \
      -DTARSEL_BUILD_TESTS=OFF >/dev/null
  fi
  cmake --build "$build" --target "fuzz_$target" -j"$(nproc)" >/dev/null
) 9>"$build/.build-lock"

seeds="$here/corpus/$target"
work="$build/corpus/$target"
artifacts="$build/artifacts"
mkdir -p "$work" "$artifacts"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
# A target with words of its own (fuzz/dict/TARGET.dict) gets those; the others the scripts' words.
dict="$here/dict/$target.dict"
[ -f "$dict" ] || dict="$here/dict/tarsel.dict"
exec "$build/bin/fuzz_$target" "$work" "$seeds" \
  -dict="$dict" -max_total_time="$seconds" -timeout=120 -max_len=8192 \
  -print_final_stats=1 -artifact_prefix="$artifacts/$target-" "$@"
