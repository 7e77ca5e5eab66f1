#!/usr/bin/env bash
# Fails when the engine core needs a symbol that a back end or a back end's third-party library
# defines: the core must link with none of them. The includes are checked by tests/engine/LayersTest.cpp;
# this catches what a declaration in a core header, implemented by a back end, would hide from it.
#   check-core-symbols.sh NM CORE_ARCHIVE BACKEND_ARCHIVE...
set -euo pipefail
nm=$1 core=$2
shift 2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# POSIX format: "name type [value size]"; archive member lines end in ':'.
defined() { "$nm" -P -g --defined-only "$@" | awk 'NF >= 2 && $1 !~ /:$/ && $2 !~ /^[wWvVuUi]$/ { print $1 }' | sort -u; }
"$nm" -P -u "$core" | awk 'NF >= 2 && $1 !~ /:$/ { print $1 }' | sort -u >"$tmp/undefined"
"$nm" -P -g --defined-only "$core" | awk 'NF >= 2 && $1 !~ /:$/ { print $1 }' | sort -u >"$tmp/own"
comm -23 "$tmp/undefined" "$tmp/own" >"$tmp/needed"
[[ -s $tmp/needed ]] || { echo "no undefined symbols in $core: is it the core archive?" >&2; exit 1; }

defined "$@" >"$tmp/backends"
comm -12 "$tmp/needed" "$tmp/backends" >"$tmp/from-backends"
# The back ends' libraries by their C names (Bullet's classes show in the mangled ones).
grep -E '^(SDL_|TTF_|sqlite3_|Fc[A-Z]|alc?[A-Z]|epoxy_|gl[A-Z])|[0-9]bt[A-Z]' "$tmp/needed" >"$tmp/third-party" || true

status=0
if [[ -s $tmp/from-backends ]]; then
    echo "the engine core calls into back ends:"
    c++filt <"$tmp/from-backends" | sed 's/^/  /'
    status=1
fi
if [[ -s $tmp/third-party ]]; then
    echo "the engine core calls back-end libraries itself:"
    c++filt <"$tmp/third-party" | sed 's/^/  /'
    status=1
fi
((status == 0)) && echo "the engine core needs nothing of the back ends ($(wc -l <"$tmp/needed") symbols from the C and C++ runtimes)"
exit $status
