#!/usr/bin/env bash
# The soak: the game benchmark on a played save for many game years at the
# fastest speed, autosaves on, on the sanitizer build by default. Resident
# memory is taken from each game-year line; each "autosave.kv9" the game
# writes is copied to a numbered name in the save folder as it appears;
# afterwards every copy must load and run one day with its ledger holding.
# It fails when memory from game year 5 on leaves 10% of the year-5 sample,
# when a copy fails, when the ledger is off, or on any sanitizer report.
#
#   tools/soak.sh [--build <build dir>] [--years <n>] [--minutes <m>] [--save <file.kv9>] [--keep]
#
# Without --save the save is played first: the build's program plays
# "playthrough.input" headless on a fixed step in a scratch copy of the run
# tree, which leaves "Save/Normal/playthrough.kv9". Defaults: build/asan,
# 100 years. --minutes ends the run after that much wall time, whatever
# years are left (the checks then cover the years run, and the time 100
# years would take is estimated). --keep leaves the scratch folder.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/asan
years=100
save=
keep=0
minutes=
while [[ $# -gt 0 ]]; do
  case "$1" in
    --build) build=$(cd "$2" && pwd) || exit 2; shift 2 ;;
    --years) years=$2; shift 2 ;;
    --save) save=$(realpath "$2") || exit 2; shift 2 ;;
    --minutes) minutes=$2; shift 2 ;;
    --keep) keep=1; shift ;;
    *) echo "usage: tools/soak.sh [--build <build dir>] [--years <n>] [--minutes <m>] [--save <file.kv9>] [--keep]" >&2
       exit 2 ;;
  esac
done
[[ "$years" =~ ^[1-9][0-9]*$ ]] || { echo "soak: bad year count \"$years\"" >&2; exit 2; }
out=$build/out
bench=$out/airport_bench
[[ -x $bench && -x $out/airport ]] || { echo "soak: no airport and airport_bench in $out" >&2; exit 2; }

# The sanitizers as the test command runs them, with ASan's quarantine of
# freed memory capped so that it is full within the first game years and
# resident memory then shows the game's own growth.
export ASAN_OPTIONS=quarantine_size_mb=16:detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0
export LSAN_OPTIONS=suppressions=$root/tools/lsan-suppressions.txt:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
reports='ERROR: AddressSanitizer|ERROR: LeakSanitizer|runtime error:|WARNING: AddressSanitizer'

scratch=$(mktemp -d "${TMPDIR:-/tmp}/soak-XXXXXX")
cleanup() { [[ $keep -eq 1 ]] && echo "soak: scratch folder $scratch" || rm -rf "$scratch"; }
trap cleanup EXIT
failed=0
fail() { echo "soak: FAIL: $*"; failed=1; }
start=$(date +%s)

if [[ -z $save ]]; then
  input=$out/data/playthrough.input
  [[ -f $input ]] || { echo "soak: no $input to play; give a save with --save" >&2; exit 2; }
  mkdir -p "$scratch/play" && cp -al "$out"/. "$scratch/play"/ || exit 1
  rm -f "$scratch/play/data/KV9.cfg"
  # Drawn on the recording device, as the test command plays it: the GL
  # device's software rasteriser would take most of an hour for its frames.
  (cd "$scratch/play/data" && GAME_GFX_BACKEND=record ../airport --headless --fixed-step 16.667 --input playthrough.input) \
    >"$scratch/play.log" 2>&1
  status=$?
  save=$scratch/play/data/Save/Normal/playthrough.kv9
  [[ $status -eq 0 && -f $save ]] || { tail -n 20 "$scratch/play.log"; echo "soak: the playthrough failed ($status)"; exit 1; }
  if grep -Eq "$reports" "$scratch/play.log"; then fail "a sanitizer report while playing"; fi
  echo "soak: played playthrough.input into $save"
fi

days=$((years * 365))
run=$scratch/run
folder=$run/data/Save/Normal
echo "soak: $years game years ($days days) on $save with $(basename "$build")"
limit=()
[[ -n $minutes ]] && limit=(--minutes "$minutes")
"$bench" --days "$days" "${limit[@]}" --backend record --scratch "$run" "$save" >"$scratch/soak.log" 2>&1 &
pid=$!
# Each autosave as it appears (the game replaces the file whole by a
# rename, so the name always holds a complete save).
copies=0
last=
while kill -0 "$pid" 2>/dev/null; do
  stamp=$(stat -c '%i %Y %s' "$folder/autosave.kv9" 2>/dev/null)
  if [[ -n $stamp && $stamp != "$last" ]]; then
    copies=$((copies + 1))
    cp "$folder/autosave.kv9" "$folder/soak-autosave-$(printf %03d $copies).kv9"
    last=$stamp
  fi
  sleep 1
done
wait "$pid"
status=$?
wall=$(($(date +%s) - start))
grep -v "^year " "$scratch/soak.log" | tail -n 12
ran=$(sed -n 's/^ran \([0-9.]*\) game days .* \([0-9.]*\) s$/\1 \2/p' "$scratch/soak.log")
if [[ -n $ran ]]; then
  read -r ranDays ranSeconds <<<"$ran"
  awk -v d="$ranDays" -v s="$ranSeconds" \
    'BEGIN { if (d > 0) printf "game years run: %.2f; 100 game years at this rate: %.0f minutes\n", d / 365, s / d * 36500 / 60 }'
fi
[[ $status -eq 0 ]] || fail "the run ended with status $status"
grep -q "ledger ok" "$scratch/soak.log" && ! grep -q "ledger off" "$scratch/soak.log" || fail "the ledger is off"
if grep -Eq "$reports" "$scratch/soak.log"; then
  grep -E -A12 "$reports" "$scratch/soak.log" | head -n 40
  fail "a sanitizer report during the run"
fi

# Memory by game year: the first line is the save's own year (0).
echo "memory by game year (resident MB):"
mapfile -t mb < <(sed -n 's/^year .*resident \([0-9.]*\) MB$/\1/p' "$scratch/soak.log")
for i in "${!mb[@]}"; do printf '  year %3d: %s\n' "$i" "${mb[$i]}"; done
if [[ ${#mb[@]} -gt 5 ]]; then
  bad=$(printf '%s\n' "${mb[@]:5}" | awk -v ref="${mb[5]}" '$1 > ref * 1.1 || $1 < ref * 0.9 { print; exit }')
  [[ -z $bad ]] || fail "resident memory $bad MB left 10% of the year-5 sample ${mb[5]} MB"
  echo "memory from year 5 on within 10% of ${mb[5]} MB: $([[ -z $bad ]] && echo yes || echo no)"
else
  echo "memory: fewer than 5 game years, not checked"
fi

# Every copy loads and runs a day.
checked=0
for copy in "$folder"/soak-autosave-*.kv9; do
  [[ -f $copy ]] || continue
  log=$scratch/$(basename "$copy" .kv9).log
  "$bench" --days 1 --backend record --scratch "$scratch/check" "$copy" >"$log" 2>&1
  copyStatus=$?
  if [[ $copyStatus -eq 0 ]] && grep -q "ledger ok" "$log" && ! grep -Eq "$reports" "$log"; then
    checked=$((checked + 1))
  else
    tail -n 8 "$log"
    fail "$(basename "$copy") did not load and run a day (status $copyStatus)"
  fi
done
echo "autosaves copied: $copies, loaded and run a day: $checked"
echo "wall time: $(($(date +%s) - start)) s (the run $wall s)"
[[ $failed -eq 0 ]] && echo "soak: ok" || echo "soak: FAILED"
exit $failed
