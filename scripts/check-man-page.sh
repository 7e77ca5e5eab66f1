#!/usr/bin/env bash
# Checks the hand-written man page against the game: every option `--help` lists has an entry under
# OPTIONS (the command line only ever gains options, so that is the drift to catch), the sections
# a reader looks for are there, groff renders it without a warning, and no parser type tag
# (TEXT:PATH, FLOAT:NUMBER...) leaks into it.
# Usage: scripts/check-man-page.sh GAME_BINARY MAN_PAGE
set -euo pipefail
game=$1 page=$2
fail=0

# Roff source (plain or gzipped) to plain text, as `man` shows it.
render() {
  if [[ $page == *.gz ]]; then gzip -dc "$page"; else cat "$page"; fi \
    | LC_ALL=C.UTF-8 groff -man -Tutf8 -P-cbou "$@"
}
warnings=$(render -ww -z 2>&1 >/dev/null) || true
if [ -n "$warnings" ]; then
  echo "man page: groff warns: $warnings" >&2
  fail=1
fi
text=$(render 2>/dev/null)

for section in NAME SYNOPSIS DESCRIPTION OPTIONS CONTROLS FILES "EXIT STATUS"; do
  grep -qx "$section" <<<"$text" || { echo "man page: no $section section" >&2; fail=1; }
done
if tags=$(grep -oE '\b(TEXT|INT|UINT|FLOAT|NUMBER|PATH|FILE|DIR):[A-Z][A-Z:]*' <<<"$text"); then
  echo "man page: parser type tags: $(sort -u <<<"$tags" | tr '\n' ' ')" >&2
  fail=1
fi

# --help: option lines are indented by two spaces, their first field the names ("-h,--help").
help_options=$("$game" --help | sed -nE 's/^  (-[^ ]+).*/\1/p' | tr ',' '\n' | sed 's/=.*//' | sort -u)
# The page's OPTIONS: entry heads sit at the section's first indent, body text deeper.
man_options=$(awk '/^OPTIONS$/ { on = 1; next } /^[A-Z]/ { on = 0 } on && /^       -/' <<<"$text" \
  | grep -oE '(^|[ ,])--?[a-z][a-z0-9-]*' | tr -d ' ,' | sort -u)
[ -n "$help_options" ] || { echo "man page: no options read from $game --help" >&2; exit 1; }
missing=$(comm -23 <(echo "$help_options") <(echo "$man_options"))
if [ -n "$missing" ]; then
  echo "man page: options of --help with no entry under OPTIONS: $(tr '\n' ' ' <<<"$missing")" >&2
  fail=1
fi
exit $fail
