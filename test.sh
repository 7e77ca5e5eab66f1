#!/usr/bin/env bash
# Installs what is missing (the test tools too), builds, and runs every test (warnings are errors in
# both presets; `--werror` is still accepted). `--asan` also runs them under AddressSanitizer +
# UndefinedBehaviorSanitizer; `--package` also builds the Debian package, runs lintian on it and, as
# root, installs, runs and removes it; `--web` also builds the
# browser build (libraries cached by ./web.sh deps), compares its node runs with the desktop's and
# plays the page in headless chromium (printing its frame rate and time to the first frame); `--server`
# also runs the server against a throwaway PostgreSQL and Redis Cluster on 127.0.0.1 with its drills.
set -euo pipefail
cd "$(dirname "$0")"
asan=0 package=0 web=0 server=0
for a in "$@"; do
  case "$a" in
    --asan) asan=1 ;;
    --werror) ;;
    --package) package=1 ;;
    --web) web=1 ;;
    --server) server=1 ;;
    *) echo "test.sh: unknown option $a (use --asan, --werror, --package, --web, --server)" >&2; exit 2 ;;
  esac
done
scripts/install-deps.sh --test
jobs=$(nproc)
cmake --preset default -DPB_TESTS=ON -DPB_SERVER=ON >/dev/null
cmake --build build -j "$jobs"
ctest --preset default -j "$jobs"
if [ $server -eq 1 ]; then
  scripts/test-server.sh
fi
if [ $package -eq 1 ]; then
  scripts/test-package.sh
fi
if [ $asan -eq 1 ]; then
  cmake --preset asan >/dev/null
  cmake --build build-asan -j "$jobs"
  ctest --preset asan -j "$jobs"
fi
if [ $web -eq 1 ]; then
  web_start=$(date +%s)
  ./web.sh deps
  ./web.sh build
  ./web.sh check
  ./web.sh page
  echo "test.sh: the web leg took $(( $(date +%s) - web_start )) s"
fi
