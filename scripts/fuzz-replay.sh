#!/usr/bin/env bash
# Fuzzes the replay reader with libFuzzer (clang's -fsanitize=fuzzer, Debian's clang), with
# AddressSanitizer and UndefinedBehaviorSanitizer.
# Usage: scripts/fuzz-replay.sh [BUILD_DIR] [libFuzzer options]   (default: build, -max_total_time=10)
# The fuzzer is built into BUILD_DIR/fuzz/ and its corpus kept in BUILD_DIR/fuzz/corpus (seeded with
# real replays when empty). No clang++, or one without libFuzzer: says so and exits 77 (a skip).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
shift || true
opts=("$@")
[ ${#opts[@]} -eq 0 ] && opts=(-max_total_time=10)

cxx=${CLANGXX:-clang++}
if ! command -v "$cxx" >/dev/null; then
  echo "fuzz-replay: no $cxx (Debian package clang)" >&2
  exit 77
fi
out=$build/fuzz
mkdir -p "$out/corpus"
bin=$out/replay_read_fuzz
sources=(src/replay/*.cpp tests/fuzz/ReplayReadFuzz.cpp)
if [ ! -x "$bin" ] || [ -n "$(find "${sources[@]}" src/replay -newer "$bin" -print -quit)" ]; then
  if ! "$cxx" -std=c++20 -O1 -g -ffp-contract=off -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
      -Isrc "${sources[@]}" -lzstd -o "$bin.tmp" 2>"$out/build.log"; then
    if grep -q "fuzzer" "$out/build.log" && ! grep -q "error:.*\.cpp" "$out/build.log"; then
      echo "fuzz-replay: $cxx cannot link libFuzzer (see $out/build.log)" >&2
      exit 77
    fi
    cat "$out/build.log" >&2
    exit 1
  fi
  mv "$bin.tmp" "$bin"
fi
# Limits: no input over the file limit, and a memory ceiling that an unbounded allocation would pass.
exec "$bin" -max_len=65536 -rss_limit_mb=1024 -malloc_limit_mb=64 -timeout=10 "${opts[@]}" "$out/corpus"
