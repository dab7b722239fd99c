#!/usr/bin/env bash
# Kills the game with SIGKILL at random moments of its start-up and play, again and again on one data
# folder, and checks after each kill that the next start finds every stored file whole (no damaged file
# moved aside, no error line) and runs. Usage: kill_resume.sh CITYDRIVE ASSETS [RUNS] [DATA_DIR]
set -uo pipefail
game="$1" assets="$2" runs="${3:-50}"
data="${4:-$(mktemp -d)}"
scenes=(Loading Gameplay_night MainMenu)
fail=0
for ((i = 1; i <= runs; i++)); do
  scene="${scenes[$((i % ${#scenes[@]}))]}"
  "$game" --headless --assets "$assets" --data-dir "$data" --scene "$scene" --frames 1000000 >/dev/null 2>&1 &
  pid=$!
  # Between 0.1 and 3 s: through loading, the menu's first writes and the city's start.
  sleep "$(awk -v s="$RANDOM" 'BEGIN { srand(s); printf "%.2f", 0.1 + rand() * 2.9 }')"
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  out="$("$game" --headless --assets "$assets" --data-dir "$data" --frames 3 2>&1)"
  rc=$?
  if [ "$rc" -ne 0 ] || grep -q -e "damaged" -e "\[error\]" <<<"$out"; then
    echo "run $i ($scene): the start after the kill failed (exit $rc):"
    grep -e "damaged" -e "\[error\]" <<<"$out" | head -5
    fail=1
    break
  fi
done
if ls "$data"/*.damaged-* >/dev/null 2>&1; then
  echo "damaged files were moved aside:"; ls "$data"/*.damaged-*
  fail=1
fi
[ "$fail" -eq 0 ] && echo "kill-resume: $runs kills, every start afterwards found its files whole ($data)"
exit "$fail"
