#!/usr/bin/env bash
# The unattended run from the loading scene through the menu into the night city: it must win a mission, the
# cone run among them, keep its money in the save file and the store, log no error line and reach the end of
# its legs.
# Usage: autoplay.sh CITYDRIVE ASSETS DATA_DIR
set -uo pipefail
bin=$1 assets=$2 data=$3
rm -rf "$data"
out=$("$bin" --autoplay --headless --assets "$assets" --data-dir "$data" 2>&1)
code=$?
fail() { echo "$out" | tail -40; echo "FAIL: $*"; exit 1; }
field() { echo "$out" | sed -n "s/^$1: //p" | tail -1; }
[[ $code -eq 0 ]] || fail "exit code $code"
echo "$out" | sed -n '/^autoplay summary/,$p'
won=$(field "missions won") before=$(field "money before") after=$(field "money after") rewards=$(field "rewards won")
[[ -n $won && $won -ge 1 ]] || fail "no mission won"
echo "$out" | grep -q "^.*Autoplay: the cone run was won" || fail "the cone run was not won"
[[ $(field "error lines") == 0 ]] || fail "error lines logged"
[[ $(field "reached the end") == yes ]] || fail "the run did not reach the end"
[[ $(field "scenes visited") == "Loading, MainMenu, Gameplay_night" ]] || fail "the run did not go from the loading scene through the menu into the night city"
[[ $(field "data folder") == "$data" ]] || fail "the summary names another data folder"
[[ $after -gt $before ]] || fail "money did not grow ($before -> $after)"
# The win panel pays the reward as it closes; the score of the drive comes on top.
echo "$out" | grep -q "Autoplay: closing WinPanel" || fail "no win panel was closed"
[[ $rewards -gt 0 && $after -ge $((before + rewards)) ]] || fail "money grew by less than the rewards won ($rewards)"
echo "$out" | grep -q "Social events client: .* before initialisation is dropped" && fail "the social client dropped events"
python3 - "$data" "$after" "$won" <<'PY' || fail "the stored files do not hold the new state"
import json, sys
data, after, won = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
save = json.load(open(f"{data}/NAVO_SaveData.json"))
assert save["playerMoney"] == after, save
assert save["firstGameplay"] is False, save
prefs = json.load(open(f"{data}/prefs.json"))
assert prefs.get("Game_CompletingTask", 0) >= 1, prefs
# A leg lost before its marker was never entered; every won one was.
assert prefs.get("Game_EnteringTask", 0) >= won, prefs
PY
echo "PASS"
