#!/usr/bin/env bash
# Plays the whole-game playthrough on the real program, headless, on the
# fixed step of a 60 Hz display, in one scratch copy of the run tree (hard
# links, the settings file left out): first "playthrough.input", which builds
# an airport from a new game and saves it as "playthrough"; then, on the save
# it wrote, "reload.input", which loads it from the main menu and saves it
# again as "playthrough2". Each run must end by itself with status 0 and
# write its save, and no load may leave a record of a save untaken; then
# the save checks read both. The first run plays some
# 90,000 frames (59 game days, most at the fastest speed) and draws them on
# the recording device, which keeps every draw call the game makes but
# rasterises nothing; the second, short run draws on the GL device.
# Usage: run_playthrough.sh <run tree> <scratch folder> <save checks program>
set -uo pipefail
tree=$1
scratch=$2
checks=$3

rm -rf "$scratch"
mkdir -p "$scratch" || exit 1
cp -al "$tree"/. "$scratch"/ || { echo "cannot copy the run tree"; exit 1; }
rm -f "$scratch/data/KV9.cfg"
saves=$scratch/data/Save/Normal

play() {
  local script=$1 save=$2 backend=$3
  local started=$SECONDS
  (cd "$scratch/data" && GAME_GFX_BACKEND=$backend ./../airport --headless --fixed-step 16.667 --input "$script" >"$scratch/$script.log" 2>&1)
  local status=$?
  echo "$script: status $status after $((SECONDS - started)) s"
  grep -v "statement .* refused\|does not exist" "$scratch/$script.log" | tail -n 20
  [[ $status -eq 0 ]] || { echo "$script: exit status $status"; exit 1; }
  # A load that leaves a record untaken loses what that manager kept.
  if grep -F "was not taken" "$scratch/$script.log"; then echo "$script: a record of a save was not taken"; exit 1; fi
  [[ -s $saves/$save ]] || { echo "$script: its save $save was not written"; exit 1; }
}

play playthrough.input playthrough.kv9 record
play reload.input playthrough2.kv9 gl
PLAYTHROUGH_SAVES=$saves "$checks"
