#!/usr/bin/env bash
# savetool as a build step runs it: a save that is written says nothing at
# all; a save that fails prints the game's log and then the reason, and the
# tool ends with a failure status. Runs in a scratch copy of the run tree
# (hard links), so the build's saves are never touched.
# Usage: check_quiet.sh <run tree> <scratch folder>
set -uo pipefail
tree=$1
scratch=$2

rm -rf "$scratch"
mkdir -p "$scratch" || exit 1
cp -al "$tree"/. "$scratch"/ || { echo "cannot copy the run tree"; exit 1; }
rm -f "$scratch/data/Save/Normal/"*.kv9
cd "$scratch/data" || exit 1

out=$(./../savetool "$scratch" quiet.kv9 Lindholm 2>&1)
status=$?
[[ $status -eq 0 ]] || { echo "a good save: exit status $status"; echo "$out" | tail -n 20; exit 1; }
[[ -s Save/Normal/quiet.kv9 ]] || { echo "a good save: quiet.kv9 was not written"; exit 1; }
[[ -z $out ]] || { echo "a good save printed $(echo "$out" | wc -l) lines:"; echo "$out" | head -n 10; exit 1; }

out=$(./../savetool "$scratch" nowhere.kv9 Nowhere 2>&1)
status=$?
[[ $status -ne 0 ]] || { echo "a save on a missing location: exit status 0"; exit 1; }
[[ $(echo "$out" | tail -n 1) == 'savetool: no location "Nowhere" in the run tree' ]] ||
  { echo "a failed save does not end with its reason:"; echo "$out" | tail -n 5; exit 1; }
[[ $(echo "$out" | wc -l) -gt 1 ]] || { echo "a failed save did not print the game's log"; exit 1; }
echo "savetool: quiet when it saves, its log and the reason when it fails"
