#!/usr/bin/env bash
# The unattended run in the night city: it must win a mission, keep its money in the save file and the
# store, log no error line and reach the end of its legs. Usage: autoplay.sh CITYDRIVE ASSETS DATA_DIR
set -uo pipefail
bin=$1 assets=$2 data=$3
rm -rf "$data"
out=$("$bin" --autoplay --headless --scene Gameplay_night --assets "$assets" --data-dir "$data" 2>&1)
code=$?
fail() { echo "$out" | tail -40; echo "FAIL: $*"; exit 1; }
field() { echo "$out" | sed -n "s/^$1: //p" | tail -1; }
[[ $code -eq 0 ]] || fail "exit code $code"
echo "$out" | sed -n '/^autoplay summary/,$p'
won=$(field "missions won") before=$(field "money before") after=$(field "money after") rewards=$(field "rewards won")
[[ -n $won && $won -ge 1 ]] || fail "no mission won"
[[ $(field "error lines") == 0 ]] || fail "error lines logged"
[[ $(field "reached the end") == yes ]] || fail "the run did not reach the end"
[[ $(field "scenes visited") == *Gameplay_night* ]] || fail "the night city was not visited"
[[ $(field "data folder") == "$data" ]] || fail "the summary names another data folder"
[[ $after -gt $before ]] || fail "money did not grow ($before -> $after)"
# Where the HUD pays the reward through its win panel, the money grows by at least the rewards won.
if echo "$out" | grep -q "Autoplay: closing WinPanel"; then
  [[ $after -ge $((before + rewards)) ]] || fail "the win panel closed but money grew by less than $rewards"
fi
python3 - "$data" "$after" <<'PY' || fail "the stored files do not hold the new state"
import json, sys
data, after = sys.argv[1], int(sys.argv[2])
save = json.load(open(f"{data}/NAVO_SaveData.json"))
assert save["playerMoney"] == after, save
assert save["firstGameplay"] is False, save
prefs = json.load(open(f"{data}/prefs.json"))
assert prefs.get("Game_CompletingTask", 0) >= 1, prefs
assert prefs.get("Game_EnteringTask", 0) >= 2, prefs
PY
echo "PASS"
