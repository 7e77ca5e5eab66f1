#!/usr/bin/env bash
# Builds the Debian package from a build folder, installs it with dpkg, starts the installed game
# from PATH, checks its launcher entry, icons and metainfo, and removes it again. Installing needs
# root (CI runs as root); anyone else gets the package built and the rest skipped.
# Usage: scripts/test-package.sh [BUILD_DIR]
set -euo pipefail
build=$(realpath "${1:-build}")
cd "$build"
rm -f pulpblade_*.deb
cpack -G DEB >cpack.log 2>&1 || { cat cpack.log; exit 1; }
deb=$(ls pulpblade_*.deb)
echo "package: built $build/$deb"
dpkg-deb -f "$deb" Depends | grep -q libsdl2 || { echo "package: no shared-library dependencies found" >&2; exit 1; }

if [ "$(id -u)" -ne 0 ]; then
  echo "package: skipped the install test (dpkg -i needs root)"
  exit 0
fi
if dpkg-query -W -f='${Status}' pulpblade 2>/dev/null | grep -q "install ok installed"; then
  echo "package: skipped the install test (a pulpblade package is already installed; left alone)"
  exit 0
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/pulpblade-package.XXXXXX")
cleanup() {
  dpkg-query -W pulpblade >/dev/null 2>&1 && dpkg -r pulpblade >/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

dpkg -i "$deb" >"$work/dpkg.log" || { cat "$work/dpkg.log"; exit 1; }
id=$(dpkg -L pulpblade | sed -n 's|^/usr/share/applications/\(.*\)\.desktop$|\1|p')
[ -n "$id" ] || { echo "package: no launcher entry in the package" >&2; exit 1; }
desktop-file-validate "/usr/share/applications/$id.desktop"
exec_line=$(sed -n 's/^Exec=//p' "/usr/share/applications/$id.desktop")
for size in 48 64 128 256 512; do
  [ -s "/usr/share/icons/hicolor/${size}x${size}/apps/$id.png" ] || { echo "package: no ${size}px icon" >&2; exit 1; }
done
appstreamcli validate --no-net "/usr/share/metainfo/$id.metainfo.xml" >/dev/null
[ -s /usr/share/man/man6/pulpblade.6.gz ] || { echo "package: no man page" >&2; exit 1; }

# From PATH, in an empty folder with a bare environment: nothing of the build folder is needed.
cd "$work"
[ "$(env -i PATH=/usr/bin:/bin sh -c "command -v ${exec_line%% *}")" = /usr/bin/pulpblade ] \
  || { echo "package: the launcher's command is not the installed game" >&2; exit 1; }
env -i PATH=/usr/bin:/bin HOME="$work" ALSOFT_DRIVERS=null \
  pulpblade --headless --quit-after 1 --report "$work/report.json" >"$work/run.log" 2>&1 \
  || { cat "$work/run.log"; echo "package: the installed game failed" >&2; exit 1; }
grep -q '"frames"' "$work/report.json"
[ -s "$work/.local/share/pulpblade/settings.db" ] || { echo "package: no settings store in HOME" >&2; exit 1; }
if grep -q "no font" "$work/run.log"; then cat "$work/run.log"; exit 1; fi

cd "$build"
files=$(dpkg -L pulpblade | while read -r f; do [ -f "$f" ] && echo "$f"; done)
dpkg -r pulpblade >/dev/null
for f in $files; do
  [ ! -e "$f" ] || { echo "package: $f is still there after dpkg -r" >&2; exit 1; }
done
dpkg-query -W -f='${Status}' pulpblade 2>/dev/null | grep -q "install ok installed" \
  && { echo "package: still installed after dpkg -r" >&2; exit 1; }
echo "package: installed, ran from PATH and removed cleanly"
