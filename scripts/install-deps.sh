#!/usr/bin/env bash
# Installs the Debian packages that are missing: what building and playing needs (./play.sh), and
# with --test also the tools of the tests, benchmarks, package and screenshots (./test.sh).
# Another apt or dpkg (an upgrade running at boot) may hold the lock: it is waited for, up to
# PB_APT_LOCK_WAIT seconds (default 300).
# --server: what the server's scale leg needs (./test.sh --server).
# Usage: scripts/install-deps.sh [--test|--server]
set -euo pipefail
packages=(g++ cmake ninja-build pkg-config libsdl2-dev libsdl2-ttf-dev libepoxy-dev libglm-dev libbullet-dev
  libopenal-dev libstb-dev libsqlite3-dev libzstd-dev libfontconfig-dev nlohmann-json3-dev libcli11-dev fonts-dejavu-core
  libgl1-mesa-dri)
case "${1:-}" in
  "") ;;
  --test)
    packages+=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool x11-utils imagemagick sqlite3
      desktop-file-utils appstream dpkg-dev file clang-format lintian groff-base strace
      libcpp-httplib-dev libsodium-dev libpq-dev libhiredis-dev) ;;
  --server) packages+=(libpq-dev libhiredis-dev redis-server redis-tools postgresql python3) ;;
  *) echo "install-deps.sh: unknown option $1 (use --test or --server)" >&2; exit 2 ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "installing: ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "install-deps.sh: run as root or install sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo=(sudo)
fi

wait_s=${PB_APT_LOCK_WAIT:-300}
deadline=$(($(date +%s) + wait_s))
err=$(mktemp "${TMPDIR:-/tmp}/install-deps.XXXXXX")
trap 'rm -f "$err"' EXIT
# apt-get with the lock waited for: DPkg::Lock::Timeout covers dpkg's locks, and a refused lock that
# apt does not wait for itself (the package lists' during update) is retried here until the deadline.
apt() {
  local said=0
  while :; do
    local left=$((deadline - $(date +%s)))
    ((left > 0)) || left=0
    if "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -q -o DPkg::Lock::Timeout="$left" "$@" 2>"$err"; then
      cat "$err" >&2
      return 0
    fi
    if ! grep -qE 'Could not get lock|Unable to lock|Unable to acquire' "$err"; then
      cat "$err" >&2
      echo "install-deps.sh: apt-get $1 failed (above)" >&2
      exit 1
    fi
    if (($(date +%s) >= deadline)); then
      echo "install-deps.sh: another apt or dpkg has held the package lock for ${wait_s} s; try again when it has finished (PB_APT_LOCK_WAIT=SECONDS waits longer)" >&2
      exit 1
    fi
    ((said)) || echo "install-deps.sh: waiting up to ${wait_s} s for another apt or dpkg to release the package lock" >&2
    said=1
    sleep 5
  done
}
apt update
apt install -y --no-install-recommends "${missing[@]}"
