#!/usr/bin/env bash
# The game benchmark run once, briefly: one game day on the small prepared
# save with contracts (the recording renderer), which must end with status 0,
# its figures and "ledger ok"; a missing save and a save that is not one are
# refused with a non-zero status.
# Usage: run_game_bench.sh <airport_bench> <scratch folder>
set -uo pipefail
bench=$1
scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch" || exit 1

out=$("$bench" --days 1 --backend record --scratch "$scratch/run" tour-contracts.kv9 2>&1)
status=$?
echo "$out" | tail -n 20
[[ $status -eq 0 ]] || { echo "one day on tour-contracts.kv9: status $status"; exit 1; }
for line in "simulated days per second: " "frame time: median " "ledger ok" "^year "; do
  grep -q -- "$line" <<<"$out" || { echo "the run did not print \"$line\""; exit 1; }
done
if grep -q "ledger off" <<<"$out"; then echo "the ledger was off"; exit 1; fi

"$bench" --days 1 --backend record --scratch "$scratch/missing" no-such-save.kv9 >/dev/null 2>&1
[[ $? -eq 1 ]] || { echo "a missing save is not refused"; exit 1; }
printf 'not a saved game at all' >"$scratch/broken.kv9"
"$bench" --days 1 --backend record --scratch "$scratch/broken" "$scratch/broken.kv9" >/dev/null 2>&1
[[ $? -eq 1 ]] || { echo "a broken save is not refused"; exit 1; }
"$bench" --days 0 >/dev/null 2>&1
[[ $? -eq 2 ]] || { echo "a bad day count is not refused"; exit 1; }
rm -rf "$scratch"
echo "the game benchmark ran one day with its ledger holding"
