#!/usr/bin/env bash
# Formats the C and C++ sources (src, tests, bench, web/src, server) with the repository's .clang-format.
# Usage: scripts/format.sh           format every file in place
#        scripts/format.sh --check   list the files that would change; exit 1 if there are any
# CLANG_FORMAT picks the binary (default: clang-format, else the newest clang-format-N on PATH).
set -euo pipefail
cd "$(dirname "$0")/.."

check=0
case ${1:-} in
  --check) check=1 ;;
  "") ;;
  *) echo "usage: $0 [--check]" >&2; exit 2 ;;
esac

cf=${CLANG_FORMAT:-}
if [ -z "$cf" ]; then
  if command -v clang-format >/dev/null; then
    cf=clang-format
  else
    cf=$(compgen -c clang-format- | grep -E '^clang-format-[0-9]+$' | sort -t- -k3 -n | tail -1 || true)
  fi
fi
if [ -z "$cf" ] || ! command -v "$cf" >/dev/null; then
  echo "format: no clang-format found (set CLANG_FORMAT)" >&2
  exit 2
fi

mapfile -d '' files < <(git ls-files -z --cached --others --exclude-standard -- \
  'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' \
  'web/src/*.cpp' 'web/src/*.h' 'web/src/*.c' 'server/*.cpp' 'server/*.h')

if [ "$check" -eq 0 ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -r -n 32 -P 4 "$cf" -i --style=file
  exit 0
fi

# A file differs when clang-format would replace anything in it.
differ=0
for f in "${files[@]}"; do
  if "$cf" --style=file --output-replacements-xml "$f" | grep -q '<replacement '; then
    echo "$f"
    differ=1
  fi
done
exit "$differ"
