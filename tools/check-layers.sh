#!/usr/bin/env bash
# Fails when a lower layer includes a higher one, or when the simulation or
# the construction names a widget of the ".gui" files (a quoted name outside
# their tests): the screens know the widgets, and the lower layers reach
# them through interfaces of their own. Layers, lowest first:
#   base/ < platform/ < engine/ < the plug-ins and the GUI core (gui/,
#   renderer/, input/, sound/) < scene/ < simulation/ < construction/
#   < game/ < screens/ < the program's entry (game/main.cpp), the game
#   benchmark's (game/bench/run/, the program run in-process) and tools/.
# The shared test kit (simulation/tests/kit/) records the upper libraries'
# classes: it may include any of them, and every folder's tests may use it.
# Tests may also use the asset tools' readers for their fixtures.
# Usage: check-layers.sh [root]     check the tree at root (default: the repository)
#        check-layers.sh --self-test plant upward includes and widget names
#                                    in a scratch tree and show that the
#                                    check catches them
set -euo pipefail

kit=simulation/tests/kit/

# Sets R to the layer of a top folder (no subshell: the check runs once per
# include line).
rank() {
  case "$1" in
    base) R=0 ;;
    platform) R=1 ;;
    engine) R=2 ;;
    gui | renderer | input | sound) R=3 ;;
    scene) R=4 ;;
    simulation) R=5 ;;
    construction) R=6 ;;
    game) R=7 ;;
    screens) R=8 ;;
    *) R=9 ;;
  esac
}

# Sets R to the layer of a file, by its path below the root.
file_rank() {
  case "$1" in
    game/main.cpp | game/bench/run/*) R=9 ;;
    *) rank "${1%%/*}" ;;
  esac
}

check() {
  local root=$1 bad=0 rel top inc target own line
  # One pass over every source file: "path:include" per quoted include.
  while IFS= read -r line; do
    rel=${line%%:*}
    inc=${line#*:}
    top=${rel%%/*}
    [[ "$rel" == "$kit"* ]] && continue
    target=${inc%%/*}
    [[ "$inc" == */* && -d "$root/$target" ]] || continue
    [[ "$inc" == "$kit"* && "$rel" == */tests/* ]] && continue
    [[ "$target" == tools && "$rel" == */tests/* ]] && continue
    file_rank "$rel"
    own=$R
    rank "$target"
    if (( R > own )); then
      echo "layering: $rel includes \"$inc\" ($top/ may not include $target/)"
      bad=1
    fi
  done < <(cd "$root" && grep -rH --include='*.h' --include='*.cpp' --exclude-dir=build --exclude-dir=.git \
             -e '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' . 2>/dev/null |
           sed -n 's|^\./\([^:]*\):[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*|\1:\2|p')
  return $bad
}

# The widget names of the ".gui" files in data/ (the word after the widget's
# kind, before its brace), quoted in a source file of simulation/ or
# construction/ outside tests/.
check_widget_names() {
  local root=$1 names hits
  names=$(cd "$root" && cat data/*.gui 2>/dev/null |
          sed -n 's/^[[:space:]]*[a-z][a-z]*[[:space:]][[:space:]]*\([A-Za-z_][A-Za-z0-9_]*\)[[:space:]]*{.*/\1/p' | sort -u)
  [[ -n "$names" ]] || return 0
  hits=$(cd "$root" && grep -rnoE --include='*.h' --include='*.cpp' --exclude-dir=tests '"[A-Za-z_][A-Za-z0-9_]*"' \
           simulation construction 2>/dev/null |
         awk -F: 'NR == FNR { name[$0] = 1; next } { word = $3; gsub(/"/, "", word); if (word in name) print $1 ":" $2 ": \"" word "\"" }' \
           <(echo "$names") -)
  if [[ -n "$hits" ]]; then
    echo "$hits" | sed 's/^/widget names: /; s/$/ (a widget of the .gui files: the screens name it)/'
    return 1
  fi
  return 0
}

if [[ "${1:-}" == "--self-test" ]]; then
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  mkdir -p "$scratch"/{base,platform,engine/config,renderer,scene,simulation/tests/kit,construction,game,screens}
  echo '#include "base/Status.h"' >"$scratch/platform/Clock.h"
  echo '#include "platform/Clock.h"' >"$scratch/engine/config/ConfigManager.h"
  echo '#include "engine/config/ConfigManager.h"' >"$scratch/renderer/Lumetra.h"
  echo '#include "engine/config/ConfigManager.h"' >"$scratch/scene/AudioManager.h"
  echo '#include "scene/AudioManager.h"' >"$scratch/simulation/Clock.h"
  echo '#include "simulation/Clock.h"' >"$scratch/construction/Plot.h"
  echo '#include "construction/Plot.h"' >"$scratch/game/Camera.h"
  echo '#include "game/Camera.h"' >"$scratch/screens/Menu.h"
  echo '#include "screens/Menu.h"' >"$scratch/game/main.cpp"
  echo '#include "game/Camera.h"' >"$scratch/simulation/tests/kit/Recorders.h"
  : >"$scratch/base/Status.h"
  mkdir -p "$scratch"/data "$scratch"/simulation/tests "$scratch"/screens
  printf 'scene scnShown {\n  slider sldPlanted {\n  }\n}\n' >"$scratch/data/ingame.gui"
  echo 'const char* k = "sldPlanted";' >"$scratch/screens/Bar.cpp"
  echo 'const char* k = "sldPlanted";' >"$scratch/simulation/tests/ClockTest.cpp"
  echo 'const char* k = "sldPlantedToo";' >"$scratch/simulation/Clock.cpp"
  check "$scratch" >/dev/null || { echo "self-test: a clean tree was refused"; exit 1; }
  check_widget_names "$scratch" >/dev/null || { echo "self-test: widget names where they belong were refused"; exit 1; }
  for file in simulation/Clock.cpp construction/Plot.h; do
    cp "$scratch/$file" "$scratch/$file.clean"
    echo 'const char* kSlider = "sldPlanted";' >>"$scratch/$file"
    if out=$(check_widget_names "$scratch"); then
      echo "self-test: the planted widget name in $file was not caught"
      exit 1
    fi
    echo "$out"
    mv "$scratch/$file.clean" "$scratch/$file"
  done
  # One planted upward include per case: each alone must be caught.
  planted=(
    "platform/Clock.h|engine/config/ConfigManager.h"
    "simulation/Clock.h|construction/Plot.h"
    "simulation/Clock.h|game/Camera.h"
    "simulation/Clock.h|screens/Menu.h"
    "construction/Plot.h|game/Camera.h"
    "construction/Plot.h|screens/Menu.h"
    "game/Camera.h|screens/Menu.h"
    "scene/AudioManager.h|simulation/Clock.h"
  )
  for case in "${planted[@]}"; do
    file=${case%%|*}
    inc=${case#*|}
    cp "$scratch/$file" "$scratch/$file.clean"
    echo "#include \"$inc\"" >>"$scratch/$file"
    if out=$(check "$scratch"); then
      echo "self-test: the planted include of $inc from $file was not caught"
      exit 1
    fi
    echo "$out"
    mv "$scratch/$file.clean" "$scratch/$file"
  done
  echo "self-test: caught"
  exit 0
fi

root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
status=0
check "$root" && echo "layering: ok" || status=1
check_widget_names "$root" && echo "widget names: ok" || status=1
exit $status
