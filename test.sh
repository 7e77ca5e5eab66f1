#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. `--asan` also runs them under
# AddressSanitizer + UndefinedBehaviorSanitizer (both presets treat warnings as errors; `--werror` is
# still accepted); `--package` also builds the Debian package and, as root, installs, runs and removes it.
set -euo pipefail
cd "$(dirname "$0")"
asan=0 package=0
for a in "$@"; do
  case "$a" in
    --asan) asan=1 ;;
    --werror) ;;
    --package) package=1 ;;
    *) echo "test.sh: unknown option $a (use --asan, --werror, --package)" >&2; exit 2 ;;
  esac
done
scripts/install-deps.sh
jobs=$(nproc)
cmake --preset default >/dev/null
cmake --build build -j "$jobs"
ctest --preset default -j "$jobs"
if [ $package -eq 1 ]; then
  scripts/test-package.sh build
fi
if [ $asan -eq 1 ]; then
  cmake --preset asan >/dev/null
  cmake --build build-asan -j "$jobs"
  ctest --preset asan -j "$jobs"
fi
