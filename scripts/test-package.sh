#!/usr/bin/env bash
# Builds the Debian package (scripts/make-package.sh: its own build folder, Debian's hardening
# flags), runs lintian on it and fails on its errors and warnings, then installs it with dpkg,
# starts the installed game from PATH, checks its launcher entry, icons, metainfo, man page and
# licences, and removes it again. Installing needs root (CI runs as root); anyone else gets the
# package built and checked and the rest skipped.
# Usage: scripts/test-package.sh [BUILD_DIR]   (default build-deb)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/make-package.sh "${1:-build-deb}"
build=$(realpath "${1:-build-deb}")
cd "$build"
deb=$(ls pulpblade_*.deb)
dpkg-deb -f "$deb" Depends | grep -q libsdl2 || { echo "package: no shared-library dependencies found" >&2; exit 1; }

command -v lintian >/dev/null || { echo "package: needs lintian (apt-get install lintian)" >&2; exit 1; }
# Classification tags (C:) only describe the package; verbose notes (N:) explain the others.
lintian -EvIL +classification --pedantic "$deb" 2>/dev/null | grep -v '^[NC]: ' >lintian.log || true
maintainer=$(dpkg-deb -f "$deb" Maintainer)
# Unless DEBEMAIL or -DPB_MAINTAINER names one, the maintainer is whoever built the package, at this
# machine's name (cmake/Packaging.cmake): lintian rightly calls such an address unreachable, which
# matters once the package leaves the machine, so it is said, not failed on.
address_tags='bogus-mail-host|bogus-mail-host-in-debian-changelog|root-in-contact|maintainer-address-is-on-localhost'
sed -n 's/^/package: lintian: /p' lintian.log
if grep -E '^[EW]: ' lintian.log | grep -qvE "^[EW]: pulpblade: ($address_tags) "; then
  echo "package: lintian found errors or warnings (above)" >&2
  exit 1
fi
if grep -qE "^[EW]: pulpblade: ($address_tags) " lintian.log; then
  echo "package: lintian passed but for the maintainer address ($maintainer), this machine's own;" \
    "set DEBEMAIL or -DPB_MAINTAINER to a real one before the package leaves it"
else
  echo "package: lintian passed"
fi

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
appstreamcli validate --no-net --pedantic "/usr/share/metainfo/$id.metainfo.xml" >/dev/null
for f in /usr/share/man/man6/pulpblade.6.gz /usr/share/doc/pulpblade/copyright /usr/share/doc/pulpblade/changelog.Debian.gz; do
  [ -s "$f" ] || { echo "package: no $f" >&2; exit 1; }
done

# From a user's PATH (Debian's default, which has /usr/games), in an empty folder with a bare
# environment: nothing of the build folder is needed.
cd "$work"
user_path=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games
[ "$(env -i PATH=$user_path sh -c "command -v ${exec_line%% *}")" = /usr/games/pulpblade ] \
  || { echo "package: the launcher's command is not the installed game" >&2; exit 1; }
env -i PATH=$user_path HOME="$work" ALSOFT_DRIVERS=null \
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
