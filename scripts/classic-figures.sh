#!/usr/bin/env bash
# How Classic opens, measured with the game binary in headless runs over seeds 1-9:
#  - with no slicing, when the game is over (seconds after Continue; it must not be before 10 s);
#  - the final score of the built-in player at skill 0.5 and 0.9, and their medians.
# Usage: scripts/classic-figures.sh [path/to/pulpblade] [seeds...]
set -euo pipefail
bin=${1:-build/pulpblade}
shift || true
seeds=("$@")
[ ${#seeds[@]} -eq 0 ] && seeds=(1 2 3 4 5 6 7 8 9)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Continue is pressed at 1.0 s and released at 1.05 s (the button acts on release).
continue_at=1.05
printf '1.0 down 640 507\n1.05 up 640 507\n' >"$tmp/continue.input"

field() { sed -n "s/^  \"$2\": \\(.*\\),\$/\\1/p" "$1"; }
classic_score() { sed -n '/"scores"/,/}/s/.*"classic": \([0-9-]*\).*/\1/p' "$1"; }

# Is the game still running at `quit` seconds with no slicing?
running_at() {
  local seed=$1 quit=$2 dir="$tmp/idle-$1-$2"
  "$bin" --headless --scene 2 --seed "$seed" --quit-after "$quit" --input "$tmp/continue.input" \
    --data-dir "$dir" --report "$dir.json" >/dev/null 2>&1
  [ "$(field "$dir.json" gameIsRunning)" = "true" ]
}

# The game-over time to 0.1 s by bisection between Continue and 300 s.
over_after() {
  local seed=$1 lo=$continue_at hi=300
  if running_at "$seed" "$hi"; then echo ">300"; return; fi
  while awk -v a="$lo" -v b="$hi" 'BEGIN { exit !(b - a > 0.1) }'; do
    local mid
    mid=$(awk -v a="$lo" -v b="$hi" 'BEGIN { printf "%.3f", (a + b) / 2 }')
    if running_at "$seed" "$mid"; then lo=$mid; else hi=$mid; fi
  done
  awk -v t="$hi" -v c="$continue_at" 'BEGIN { printf "%.1f", t - c }'
}

autoplay_score() {
  local seed=$1 skill=$2 dir="$tmp/auto-$1-$2"
  "$bin" --headless --scene 2 --seed "$seed" --autoplay="$skill" --quit-after 600 \
    --data-dir "$dir" --report "$dir.json" >/dev/null 2>&1
  classic_score "$dir.json"
}

median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

printf '%-5s %-22s %-12s %-12s\n' seed "over (s after Continue)" "skill 0.5" "skill 0.9"
half=() high=() earliest=999
for s in "${seeds[@]}"; do
  over=$(over_after "$s")
  a=$(autoplay_score "$s" 0.5)
  b=$(autoplay_score "$s" 0.9)
  half+=("$a")
  high+=("$b")
  [ "$over" != ">300" ] && earliest=$(awk -v a="$earliest" -v b="$over" 'BEGIN { print (b < a) ? b : a }')
  printf '%-5s %-22s %-12s %-12s\n' "$s" "$over" "$a" "$b"
done
echo "earliest game over with no slicing: ${earliest} s after Continue (must be > 10)"
echo "median score at skill 0.5: $(median "${half[@]}")   at skill 0.9: $(median "${high[@]}")"
