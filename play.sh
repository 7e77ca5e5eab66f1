#!/usr/bin/env bash
# Installs what building and playing need (only what is missing), builds, and starts the game.
# Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
# The tests are configured only where their libraries are (./test.sh installs them); the game
# alone builds without.
tests=ON
for p in libgtest-dev libgmock-dev libbenchmark-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || tests=OFF
done
server=ON
for p in libcpp-httplib-dev libsodium-dev libpq-dev libhiredis-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || server=OFF
done
cmake --preset default -DPB_TESTS=$tests -DPB_SERVER=$server >/dev/null
cmake --build build --target pulpblade
exec build/pulpblade "$@"
