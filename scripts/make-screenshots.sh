#!/usr/bin/env bash
# Makes the README and AppStream screenshots in docs/: the game plays in a real window under Xvfb
# (fixed frame step and seed, so the same moments come out each time), and ImageMagick shrinks
# each frame to a small JPEG.
# Usage: scripts/make-screenshots.sh [GAME_BINARY]   (default build/pulpblade)
set -euo pipefail
cd "$(dirname "$0")/.."
game=$(realpath "${1:-build/pulpblade}")
command -v xvfb-run >/dev/null || { echo "needs xvfb-run (apt-get install xvfb xauth)" >&2; exit 2; }
command -v convert >/dev/null || { echo "needs ImageMagick (apt-get install imagemagick)" >&2; exit 2; }
work=$(mktemp -d "${TMPDIR:-/tmp}/pulpblade-shots.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p docs
# The store opens from the bag button, the first of the row under the menu fruit (1280x720 view pixels).
printf '1.0 down 280 613\n1.05 up 280 613\n' >"$work/store.input"

# NAME SCENE SECONDS SEED [game options...]
shoot() {
  local name=$1 scene=$2 at=$3 seed=$4
  shift 4
  mkdir -p "$work/$name"
  ALSOFT_DRIVERS=null xvfb-run -a -s '-screen 0 1280x720x24' "$game" --scene "$scene" --seed "$seed" \
    --frame-dt 0.0166666667 --data-dir "$work/$name" --screenshot "$work/$name.png" --screenshot-at "$at" \
    --quit-after "$(awk "BEGIN{print $at + 0.2}")" "$@" >"$work/$name.log" 2>&1 \
    || { cat "$work/$name.log"; echo "screenshots: the $name run failed" >&2; return 1; }
  convert "$work/$name.png" -resize 800x450 -strip -quality 82 "docs/$name.jpg"
  echo "docs/$name.jpg ($(stat -c %s "docs/$name.jpg") bytes)"
}
# Moments picked by looking (the round starts 4 s in): a swipe through a pineapple with a combo up
# under double score, and a frenzy with the blade in a coconut.
pids=()
shoot menu 1 2.5 7 & pids+=($!)
shoot store 1 2.5 7 --input "$work/store.input" & pids+=($!)
shoot round 3 36 8 --autoplay & pids+=($!)
shoot frenzy 3 48 8 --autoplay & pids+=($!)
status=0
for p in "${pids[@]}"; do wait "$p" || status=1; done
exit $status
