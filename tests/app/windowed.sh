#!/usr/bin/env bash
# Plays the game in a real window on a virtual X server, with synthetic keys and clicks as a player would:
# through the loading scene and the menu into the night city, holds W, takes the focus away from the window
# (the game pauses), leaves for the menu with the pause panel's home button, changes a setting and closes the
# window. Then it checks the screenshots (the HUD is drawn, the speed readout changed while W was held, the
# pause panel is up), the clean exit, the setting saved on the way out, and that the next start finds the
# same install and money.
#
#   windowed.sh CITYDRIVE ASSETS [OUT_DIR]
#
# Exits 77 (skipped) only when no X server can be started; a missing tool or a failed step fails.
set -uo pipefail
game=${1:?usage: windowed.sh CITYDRIVE ASSETS [OUT_DIR]} assets=${2:?assets folder}
out=${3:-$(mktemp -d)}
mkdir -p "$out" && out=$(cd "$out" && pwd)
data="$out/data"
rm -rf "$data" "$out"/*.png && mkdir -p "$data"
log="$out/game.log"
xpid="" gpid=""

cleanup() {
  [ -n "$gpid" ] && kill "$gpid" 2>/dev/null && wait "$gpid" 2>/dev/null
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null && wait "$xpid" 2>/dev/null
}
trap cleanup EXIT
fail() {
  echo "windowed: $*"
  echo "--- last lines of $log:"
  tail -n 15 "$log" 2>/dev/null
  exit 1
}

command -v Xvfb >/dev/null || { echo "windowed: skipped, Xvfb is not installed"; exit 77; }
for tool in xdotool xwd convert compare; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup installs it)"
done

# The server picks a free display itself and writes its number once it accepts clients.
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$out/display" >"$out/xvfb.log" 2>&1 &
xpid=$!
for _ in $(seq 1 50); do [ -s "$out/display" ] && break; kill -0 "$xpid" 2>/dev/null || break; sleep 0.1; done
[ -s "$out/display" ] || { echo "windowed: skipped, Xvfb could not be started:"; cat "$out/xvfb.log"; exit 77; }
DISPLAY=":$(tr -d '[:space:]' <"$out/display")"
export DISPLAY

# A returning player: the first-run greeting and its guide would cover the HUD.
printf '{\n  "Guide": 1\n}\n' >"$data/prefs.json"

# Waits up to $2 seconds for a line of the game's log holding the text $1.
wait_for() {
  local deadline=$((SECONDS + $2))
  while [ "$SECONDS" -lt "$deadline" ]; do
    grep -qF -- "$1" "$log" && return 0
    kill -0 "$gpid" 2>/dev/null || return 1
    sleep 0.2
  done
  return 1
}
# Moves first and clicks after a moment, so the game has seen the pointer arrive before the press.
click() {
  xdotool mousemove --window "$win" "$1" "$2"
  sleep 0.3
  xdotool click 1
  sleep 0.7
}
shot() { xwd -root -silent | convert xwd:- "$out/$1.png"; }
# Bright pixels (text) in a region WxH+X+Y of a screenshot, as a picture of its own.
text_of() { convert "$out/$1.png" -crop "$2" +repage -colorspace gray -threshold 75% "$out/$1-text.png"; }
count_text() { convert "$out/$1-text.png" -format "%[fx:round(mean*w*h)]" info:; }
differing() { compare -metric AE "$out/$1-text.png" "$out/$2-text.png" null: 2>&1 | cut -d' ' -f1; }

"$game" --assets "$assets" --data-dir "$data" --audio none >"$log" 2>&1 &
gpid=$!
win=""
for _ in $(seq 1 300); do
  win=$(xdotool search --pid "$gpid" 2>/dev/null | tail -n1)
  # The server is ours alone, so any shown window is the game's (in case its pid is not on it yet).
  [ -n "$win" ] || win=$(xdotool search --onlyvisible --name '.' 2>/dev/null | tail -n1)
  [ -n "$win" ] && break
  kill -0 "$gpid" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$win" ]; then
  echo "--- windows on $DISPLAY:"; xdotool search --name '.' 2>&1 | head -n 5; cat "$out/xvfb.log"
  fail "no window appeared"
fi
xdotool windowfocus "$win"

# The loading scene lets the menu in once an advert is ready or after 10 s.
menu_line="Player vehicle changed in the main menu."
wait_for "$menu_line" 60 || fail "the menu never opened"
sleep 1
shot menu
click 1150 660  # PLAY
wait_for "lastSelectedVehicleIndex:" 60 || fail "PLAY did not load Gameplay_night"
wait_for "Game state has been changed to: Started." 30 || fail "the city never handed the car over"
sleep 1
shot standing
xdotool keydown w
sleep 3
shot driving
xdotool keyup w

# The window loses the focus to the desktop: the game pauses on its own.
xdotool windowfocus "$(xdotool search --maxdepth 0 '' 2>/dev/null | head -n1)"
wait_for "Paused the game." 20 || fail "losing the focus did not pause the game"
sleep 1
shot paused
xdotool windowfocus "$win"
sleep 0.5
click 738 490  # HOME on the pause panel
for _ in $(seq 1 300); do [ "$(grep -cF "$menu_line" "$log")" -ge 2 ] && break; sleep 0.1; done
[ "$(grep -cF "$menu_line" "$log")" -ge 2 ] || fail "HOME did not return to the menu"
sleep 1
shot home
# A setting the menu keeps only in memory until the game saves on its way out: the control layout, one step on.
click 367 103  # the menu's home page
click 747 586  # SETTINGS
click 860 320  # the next control layout
shot settings
grep -q '"ControlUI"' "$data/prefs.json" && fail "the control layout was saved before the exit"

# The close button: SDL hands the game the same quit event for it as for SIGTERM.
kill -TERM "$gpid"
for _ in $(seq 1 100); do kill -0 "$gpid" 2>/dev/null || break; sleep 0.1; done
wait "$gpid"
rc=$?
gpid=""
[ "$rc" -eq 0 ] || fail "the game exited with $rc after its window was closed"
grep -q "^scene: MainMenu$" "$log" || fail "the exit summary does not name the menu"
if grep -q -e "\[error\]" -e "damaged" "$log"; then fail "the run logged errors"; fi

# The HUD: the speed readout and the pause button's label are drawn; the readout changed while W was held;
# the pause panel's title is up.
text_of standing 180x65+1060+600
text_of driving 180x65+1060+600
[ "$(count_text standing)" -ge 200 ] || fail "no speed readout on the HUD (see $out/standing.png)"
changed=$(differing standing driving)
[ "${changed:-0}" -ge 100 ] 2>/dev/null ||
  fail "the speed readout did not change while W was held ($changed pixels; see $out/driving.png)"
text_of driving 90x30+1135+248
[ "$(count_text driving)" -ge 40 ] || fail "no pause button on the HUD (see $out/driving.png)"
text_of paused 170x50+555+190
[ "$(count_text paused)" -ge 300 ] || fail "no pause panel after the focus went (see $out/paused.png)"

# The next start finds what the run left: the same install and money, whole files.
install=$(grep -o '"InstallId": "[^"]*"' "$data/prefs.json")
money=$(grep -o '"playerMoney": [0-9-]*' "$data/NAVO_SaveData.json")
if [ -z "$install" ] || [ -z "$money" ]; then fail "the store or the save file was not written on the way out"; fi
grep -q '"ControlUI": 1' "$data/prefs.json" || fail "the control layout was not saved when the window closed"
next=$("$game" --headless --assets "$assets" --data-dir "$data" --frames 3 2>&1) || fail "the next start failed: $next"
if grep -q -e "\[error\]" -e "damaged" <<<"$next"; then fail "the next start logged errors: $next"; fi
[ "$(grep -o '"InstallId": "[^"]*"' "$data/prefs.json")" = "$install" ] || fail "the next start made a new install id"
[ "$(grep -o '"playerMoney": [0-9-]*' "$data/NAVO_SaveData.json")" = "$money" ] ||
  fail "the money changed on the next start"
echo "windowed: menu, city, driving, focus pause, home, a setting and close all passed (screenshots in $out)"
