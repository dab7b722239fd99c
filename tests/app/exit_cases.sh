#!/usr/bin/env bash
# Runs the built citydrive on bad command lines and broken inputs and checks each run's exit code and the
# line that says why.
# Usage: exit_cases.sh CITYDRIVE ASSETS (arguments|failures)
set -u
bin=$1
assets=$2
group=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0
failed=0

# check NAME CODE PATTERN TIMES -- COMMAND...: the command exits with CODE and PATTERN appears TIMES times.
check() {
  local name=$1 code=$2 pattern=$3 times=$4
  shift 5
  "$@" >"$work/out" 2>&1
  local rc=$?
  local seen
  seen=$(grep -c -F -- "$pattern" "$work/out")
  if [[ $rc -eq $code && $seen -eq $times ]]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAILED: $name: exit $rc (wanted $code), \"$pattern\" seen $seen times (wanted $times)"
    sed 's/^/    /' "$work/out" | tail -n 20
  fi
}

run() { "$bin" --headless --data-dir "$work/data" "$@"; }

# A small assets folder whose build list the failure cases rewrite.
scenes=$work/assets/scenes
mkdir -p "$scenes" "$work/assets/settings"
cp "$assets/settings/TagsAndLayers.json" "$work/assets/settings/"
echo '{"objects": [{"name": "outsider"}]}' >"$work/outside.json"
echo '{"objects": [{"name": "a"}, {"name": "b"}]}' >"$scenes/Good.json"
echo '{"objects": [{"name": ' >"$scenes/Broken.json"
echo '[{"name": "a"}]' >"$scenes/NotAScene.json"
echo '{"inputScript": "NoSuchScript", "objects": []}' >"$scenes/UnknownScript.json"
mini() {
  echo "{\"scenes\": [\"$1\", \"Good\"]}" >"$scenes/build.json"
  shift
  run --assets "$work/assets" "$@"
}

case $group in
  arguments)
    mkdir -p "$work/folder"
    check "negative frame count" 2 "--frames: must be a whole number of frames of at least 1" 1 -- run --frames -5
    check "no frames" 2 "--frames: must be a whole number" 1 -- run --frames 0
    check "frames not a number" 2 "--frames: must be a whole number" 1 -- run --frames 12x
    for bad in nan inf -0.5 0 abc; do
      check "fixed frame $bad" 2 "--fixed-frame: must be a positive, finite number of seconds" 1 \
        -- run --frames 2 --fixed-frame "$bad"
    done
    check "screenshot into a folder" 2 "is a folder, not a file to write" 1 \
      -- run --frames 2 --screenshot "$work/folder"
    check "unknown option" 2 "--nonsense" 1 -- run --nonsense
    check "unknown start scene" 1 "Scene \"Nowhere\" is not in the build list" 1 \
      -- run --assets "$assets" --frames 2 --scene Nowhere
    check "good arguments" 0 "frames: 3" 1 -- mini Good --frames 3 --fixed-frame 0.01
    # The demo scene names its input script; the build has it, so the run does its job.
    check "scripted scene" 0 "scene: DemoBlank" 1 -- run --assets "$assets" --scene DemoBlank --frames 3
    ;;
  failures)
    check "start scene missing" 1 "Gone.json: cannot be opened" 1 -- mini Gone --frames 2
    check "start scene damaged" 1 "Broken.json: not valid JSON" 1 -- mini Broken --frames 2
    check "start scene not a scene" 1 "a scene file must hold an object" 1 -- mini NotAScene --frames 2
    check "failed start names the scene" 1 "The start scene (build index 0) could not be loaded" 1 \
      -- mini Gone --frames 2
    check "start scene outside the assets" 1 "scene entry 0 (\"../../outside\") is not a relative name" 1 \
      -- mini ../../outside --frames 2
    check "outside scene is never loaded" 1 "objects: " 0 -- mini ../../outside --frames 2
    check "unknown input script" 1 "names the input script \"NoSuchScript\"" 1 -- mini UnknownScript --frames 2
    rm -f "$scenes/build.json"
    check "no build list" 1 "build.json: cannot be opened" 1 -- run --assets "$work/assets" --frames 2
    # Saving at exit into a data folder that cannot exist: tried once, said once, and the run fails.
    touch "$work/file"
    check "exit save fails once" 1 "Cannot save preferences" 1 \
      -- "$bin" --headless --assets "$assets" --scene DemoBlank --frames 3 --data-dir "$work/file/data"
    # Under a file-size limit the screenshot write fails and says so instead of the process being killed.
    check "file-size limit" 1 "File too large" 1 \
      -- bash -c 'ulimit -f 1 && exec "$@"' _ "$bin" --assets "$assets" --frames 2 --width 320 --height 180 \
      --data-dir "$work/data" --screenshot "$work/limited.png"
    ;;
  *)
    echo "unknown group $group"
    exit 2
    ;;
esac

echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
