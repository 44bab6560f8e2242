#!/usr/bin/env bash
# A copy of the run tree in another folder, as a player or a packager makes
# one, runs on its own libraries: no program or library of the run tree
# names the build folder in its run path, and the copy of the program,
# started headless in its copied data folder, loads each library of the run
# tree once, from beside itself, and ends with 0. Nothing in the build
# folder is moved or changed.
# Usage: run_relocated.sh <program> <build folder>
set -uo pipefail
program=$1
build=$2
build_real=$(cd "$build" && pwd -P) || exit 1
tree=$(cd "$(dirname "$program")" && pwd -P) || exit 1
name=$(basename "$program")
scratch=$(mktemp -d) || exit 1
trap 'rm -rf "$scratch"' EXIT
copy=$(cd "$scratch" && pwd -P)/moved

# The run paths of every program and library at the top of the run tree.
bad=0
for file in "$tree"/*; do
  [[ -f $file ]] && readelf -h "$file" >/dev/null 2>&1 || continue
  paths=$(readelf -d "$file" | grep -E '\((RUNPATH|RPATH)\)')
  if grep -qF -e "$build" -e "$build_real" <<<"$paths"; then
    echo "$(basename "$file") names the build folder: $paths"
    bad=1
  fi
done
((bad == 0)) || exit 1
readelf -d "$program" | grep -E '\(RUNPATH\)' | grep -qF '[$ORIGIN]' ||
  { echo "$name has no run path relative to itself"; exit 1; }

# The player's run tree: the program, its libraries and plug-ins, and the
# data folder, copied (not linked: the loader knows a hard link for the file
# it already loaded). The player's own settings file is left behind.
mkdir -p "$copy" || exit 1
cp -p "$program" "$tree"/*.so "$copy"/ || { echo "cannot copy the run tree"; exit 1; }
cp -a "$tree/data" "$copy/" || { echo "cannot copy the data folder"; exit 1; }
rm -f "$copy/data/KV9.cfg"

out=$(cd "$copy/data" && LD_DEBUG=files LD_DEBUG_OUTPUT="$scratch/loader" \
      timeout 100 "../$name" --headless --frames 5 2>&1)
status=$?
echo "$out" | tail -n 10
[[ $status -eq 0 ]] || { echo "the copy ended with status $status"; exit 1; }
echo "$out" | grep -q "FINISHED INIT SYSTEM" || { echo "the copy did not finish its start"; exit 1; }

# The loader names every object it starts by the path it loaded it from.
loaded=$(cat "$scratch"/loader.* 2>/dev/null | sed -n 's/^ *[0-9]*:[[:space:]]*calling init: //p')
[[ -n $loaded ]] || { echo "the loader listed nothing"; exit 1; }
if grep -F -e "$build/" -e "$build_real/" <<<"$loaded"; then
  echo "the copy loaded the libraries above from the build folder"; exit 1
fi
for library in "$copy"/*.so; do
  base=$(basename "$library")
  count=$(grep -c "/$base\$" <<<"$loaded")
  [[ $count -eq 1 ]] || { echo "$base loaded $count times:"; grep "/$base\$" <<<"$loaded"; bad=1; continue; }
  grep -qx -F "$copy/$base" <<<"$loaded" ||
    { echo "$base not loaded from beside the program: $(grep "/$base\$" <<<"$loaded")"; bad=1; }
done
exit $bad
