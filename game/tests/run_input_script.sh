#!/usr/bin/env bash
# Plays a committed input script on the real program, headless, on a fixed
# step of 33.333 ms (a frame rate of 30, half the frames of 60 for the same
# script, which the software rasteriser draws at a large share of the test
# command's time) and without a frame limit, as
# ./run.sh --headless --fixed-step 33.333 --input <script> does. The program runs
# from a scratch copy of the run tree (hard links, the settings file left
# out), so the settings it writes never reach the run tree other tests read.
# An autosave a game played in the run tree left is left out as well: the
# tours pick their prepared save by its place in the load menu, where the
# autosave would sort first.
# Usage: run_input_script.sh <run tree> <script name> <scratch folder> <check>
#   check "options-applied": the tour's options were written (snow off);
#   check "new-game": a new game started before the window was closed, and
#     F5 in the game view saved "ScreenShot1.bmp" in the resource folder;
#   check "saves-tour": the tour's save was written and the in-game options
#     (day and night off) saved;
#   check "contracts-tour": the run log names the tour's three answers (the
#     airline offer negotiated, the hotel offer accepted, the business offer
#     rejected) and no contract or information screen skipped a step;
#   check "ingame-tour": a new game started and the console ran the line the
#     tour typed into it;
#   check "terminal-tour": the screens reported each change the tour makes
#     to the terminal's floor and to the buildings' panels, in order.
# The run must end by itself with status 0: the script's own EXIT or close.
set -uo pipefail
tree=$1
script=$2
scratch=$3
check=$4

rm -rf "$scratch"
mkdir -p "$scratch" || exit 1
cp -al "$tree"/. "$scratch"/ || { echo "cannot copy the run tree"; exit 1; }
rm -f "$scratch/data/KV9.cfg" "$scratch"/data/ScreenShot*.bmp "$scratch/data/Save/Normal/autosave.kv9"
cd "$scratch/data" || exit 1
out=$(./../airport --headless --fixed-step 33.333 --input "$script" 2>&1)
status=$?
echo "$out" | grep -v "statement .* refused\|does not exist" | tail -n 20
[[ $status -eq 0 ]] || { echo "$script: exit status $status"; exit 1; }
case "$check" in
  options-applied)
    grep -Eq 'setting[[:space:]]+snowaccumulation[[:space:]]+"false"' KV9.cfg ||
      { echo "$script: the options were not applied (KV9.cfg)"; exit 1; } ;;
  new-game)
    echo "$out" | grep -q "\[ActionStartScenario\] a new game started" ||
      { echo "$script: no new game started"; exit 1; }
    [[ -s ScreenShot1.bmp ]] || { echo "$script: F5 saved no ScreenShot1.bmp"; exit 1; } ;;
  saves-tour)
    [[ -s Save/Normal/mytour1.kv9 ]] || { echo "$script: the tour's save mytour1.kv9 was not written"; exit 1; }
    grep -Eiq 'setting[[:space:]]+day.nightcycle[[:space:]]+"false"' KV9.cfg ||
      { echo "$script: the in-game options were not applied (KV9.cfg)"; exit 1; } ;;
  contracts-tour)
    for answer in "[AirlineContractProposal] Negotiate: Outback Air" "[BusinessContractProposal] Accept: Budget Inn" \
                  "[BusinessContractProposal] Reject: Gift Shop"; do
      echo "$out" | grep -qF "$answer" || { echo "$script: the run log does not say \"$answer\""; exit 1; }
    done
    skipped=$(echo "$out" | grep -E '^\[(ContractMenu|AirlineContractProposal|BusinessContractProposal|AirportInfoScreen|IGAwards)\] .*(skipped|not opened|kept)')
    [[ -z $skipped ]] || { echo "$script: a screen skipped a step:"; echo "$skipped"; exit 1; } ;;
  ingame-tour)
    echo "$out" | grep -q "\[ActionStartScenario\] a new game started" ||
      { echo "$script: no new game started"; exit 1; }
    echo "$out" | grep -qF '[ActionConsole] "INeedCash" done' ||
      { echo "$script: the console did not run INeedCash"; exit 1; } ;;
  terminal-tour)
    expected=(
      "[InsideTerminal] Check-In Desk bought for \$4000.00 and placed at 2 2"
      "[InsideTerminal] Bench Row moved from 8 0 to 8 3"
      "[InsideTerminal] Check-In Desk at 2 2 removed"
      "[IGTermObjectInfo] the Check-In Desk at 4 0 serves "
      "[IGObjectInfo] Turnaround supplied by Golden Spatula Catering"
      "[IGObjectInfo] Turnaround dedicated to "
      "[IGObjectInfo] Admin staffing 9"
      "[IGObjectInfo] Cargo dedicated to "
    )
    reported=$(echo "$out" | grep -E '^\[(InsideTerminal|IGTermObjectInfo|IGObjectInfo)\] ')
    for i in "${!expected[@]}"; do
      line=$(echo "$reported" | sed -n "$((i + 1))p")
      [[ "$line" == "${expected[$i]}"* && "$line" != *"no airline" ]] ||
        { echo "$script: change $((i + 1)) should be \"${expected[$i]}...\", the screens said \"$line\""; exit 1; }
    done
    [[ $(echo "$reported" | wc -l) -eq ${#expected[@]} ]] ||
      { echo "$script: the screens reported more than the tour's changes:"; echo "$reported"; exit 1; } ;;
  *) echo "unknown check $check"; exit 1 ;;
esac
exit 0
