#!/usr/bin/env bash
# Builds the Debian package as Debian builds its own: in a build folder of its own, the game alone
# (no tests), compiled with dpkg-buildflags' flags with all hardening on (stack protector, fortified
# libc calls, read-only relocations bound at start), then CPack.
# Usage: scripts/make-package.sh [BUILD_DIR [CMAKE_OPTIONS...]]   (default build-deb)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-deb}
shift $(($# > 0 ? 1 : 0))
command -v dpkg-buildflags >/dev/null || { echo "package: needs dpkg-buildflags (apt-get install dpkg-dev)" >&2; exit 2; }
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
flags() { dpkg-buildflags --get "$1"; }
# CMake reads no CPPFLAGS: the preprocessor's (_FORTIFY_SOURCE) go with the compilers'.
cppflags=$(flags CPPFLAGS)
mkdir -p "$build"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPB_TESTS=OFF -DPB_SERVER=OFF \
  "-DCMAKE_C_FLAGS=$(flags CFLAGS) $cppflags" "-DCMAKE_CXX_FLAGS=$(flags CXXFLAGS) $cppflags" \
  "-DCMAKE_EXE_LINKER_FLAGS=$(flags LDFLAGS)" "$@" >"$build/configure.log" 2>&1 \
  || { cat "$build/configure.log"; exit 1; }
cmake --build "$build" -j "${PB_JOBS:-8}"
cd "$build"
rm -f pulpblade_*.deb
cpack -G DEB >cpack.log 2>&1 || { cat cpack.log; exit 1; }
echo "package: built $PWD/$(ls pulpblade_*.deb)"
