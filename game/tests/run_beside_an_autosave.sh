#!/usr/bin/env bash
# Plays a committed input script through run_input_script.sh on a run tree
# that also holds an "autosave.kv9" among its saves, as a game played in the
# run tree for ten minutes leaves one. The tours pick their prepared save by
# its place in the load menu, where the autosave would sort first: the runner
# must leave it out of its copy, so the run still loads the tour's own save
# and passes the script's check.
# Usage: run_beside_an_autosave.sh <run tree> <script name> <scratch folder> <check>
set -uo pipefail
tree=$1
script=$2
scratch=$3
check=$4

rm -rf "$scratch"
mkdir -p "$scratch/tree" || exit 1
cp -al "$tree"/. "$scratch/tree"/ || { echo "cannot copy the run tree"; exit 1; }
saves=$scratch/tree/data/Save/Normal
# A new file, never written through a hard link into the run tree.
rm -f "$saves/autosave.kv9"
cp "$saves/lindholm.kv9" "$saves/autosave.kv9" || { echo "no prepared save to plant as the autosave"; exit 1; }
exec "$(dirname "$0")/run_input_script.sh" "$scratch/tree" "$script" "$scratch/run" "$check"
