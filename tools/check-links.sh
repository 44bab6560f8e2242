#!/usr/bin/env bash
# Fails when one of the game's shared libraries leaves a symbol that none of
# the libraries it links defines: the library would need one above it (or one
# it does not link) to load. The release build makes the same check as it
# links each library (-Wl,--no-undefined); a clang sanitizer build cannot,
# since its sanitizer runtime lives in each program rather than in the
# libraries. Here a small program is linked with the same flags as the
# build's programs (so with the sanitizer runtime) against one library and
# every library that library names as needed, and the linker refuses any
# symbol of the library that is still undefined (--no-allow-shlib-undefined;
# the linker makes that check only for a library whose needed libraries are
# all in the link).
# Usage: check-links.sh <c++ compiler> "<flags>" <library.so>...
#        check-links.sh --self-test <c++ compiler> "<flags>"
#                       plant undefined symbols in scratch libraries built
#                       with the flags, and show that the check catches them
set -euo pipefail

# Links the scratch program against library $1 and its needed libraries;
# prints the linker's complaints and fails when it refuses.
check_one() {
  local library=$1 dir needed runpath
  dir=$(cd "$(dirname "$library")" && pwd)
  local -a search=(-L"$dir") libs=()
  # The library's own run path names where its needed libraries lie.
  runpath=$(readelf -d "$library" | sed -n 's/.*(R\(UN\)\?PATH).*\[\(.*\)\]/\2/p' | head -n 1)
  if [[ -n "$runpath" ]]; then
    IFS=: read -r -a paths <<<"${runpath//\$ORIGIN/$dir}"
    for path in "${paths[@]}"; do [[ -n "$path" ]] && search+=(-L"$path"); done
  fi
  while IFS= read -r needed; do
    libs+=("-l:$needed")
  done < <(readelf -d "$library" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
  local out
  # shellcheck disable=SC2086  # the flags are words for the compiler
  if ! out=$("$cxx" $flags "$scratch/main.cpp" -o "$scratch/program" "${search[@]}" -Wl,--no-as-needed \
      "$library" "${libs[@]}" -Wl,--no-allow-shlib-undefined 2>&1); then
    # The linker names the library that holds each undefined symbol (the
    # one checked, or one it links).
    if ! sed -n 's|.*error: \(.*\): undefined reference to \(.*\) \[--no-allow-shlib-undefined\]$|\1\t\2|p' \
        <<<"$out" | grep .; then
      echo "$(basename "$library")"$'\t'"what the check's link refused: ${out//$'\n'/; }"
    fi
    return 1
  fi
}

# Prints "library<TAB>symbol" lines as the report, one per pair.
report() {
  local library symbol
  sort -u | while IFS=$'\t' read -r library symbol; do
    echo "links: $(basename "$library") needs $symbol, which no library it links defines"
  done
}

self_test() {
  # A clean library that the sanitizers instrument (its calls into the
  # runtime must not count), one that links it and uses it, and the same two
  # each with a call to a function only a library above them defines.
  cat >"$scratch/clean.cpp" <<'SOURCE'
#include <string>
int Clean(const int* values) { return values[3] + static_cast<int>(std::string(values[1], 'x').size()); }
SOURCE
  cat >"$scratch/user.cpp" <<'SOURCE'
int Clean(const int* values);
int User(const int* values) { return Clean(values) * 2; }
SOURCE
  printf '%s\nint Higher();\nint Planted() { return Higher(); }\n' "$(cat "$scratch/clean.cpp")" >"$scratch/planted_clean.cpp"
  printf '%s\nint Higher();\nint Planted() { return Higher(); }\n' "$(cat "$scratch/user.cpp")" >"$scratch/planted_user.cpp"
  local name
  # shellcheck disable=SC2086
  for name in clean planted_clean; do
    "$cxx" $flags -fPIC -shared "$scratch/$name.cpp" -o "$scratch/lib$name.so"
  done
  # shellcheck disable=SC2086
  for name in user planted_user; do
    "$cxx" $flags -fPIC -shared "$scratch/$name.cpp" -o "$scratch/lib$name.so" -L"$scratch" -lclean \
      -Wl,-rpath,'$ORIGIN'
  done
  check_one "$scratch/libclean.so" >/dev/null || { echo "self-test: a clean library was refused"; exit 1; }
  check_one "$scratch/libuser.so" >/dev/null ||
    { echo "self-test: a library that links what it uses was refused"; exit 1; }
  for name in planted_clean planted_user; do
    local out
    if out=$(check_one "$scratch/lib$name.so"); then
      echo "self-test: the planted undefined symbol of lib$name.so was not caught"
      exit 1
    fi
    out=$(report <<<"$out")
    if [[ "$out" != "links: lib$name.so needs Higher(), which no library it links defines" ]]; then
      echo "self-test: lib$name.so was refused without naming it and the planted symbol alone:"
      echo "$out"
      exit 1
    fi
    echo "$out"
  done
  echo "self-test: caught"
}

if [[ "${1:-}" == "--self-test" ]]; then
  [[ $# -eq 3 ]] || { echo "usage: check-links.sh --self-test <c++ compiler> \"<flags>\""; exit 2; }
  cxx=$2 flags=$3
else
  [[ $# -ge 3 ]] || { echo "usage: check-links.sh <c++ compiler> \"<flags>\" <library.so>..."; exit 2; }
  cxx=$1 flags=$2
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
echo 'int main() { return 0; }' >"$scratch/main.cpp"
if [[ "$1" == "--self-test" ]]; then
  self_test
  exit 0
fi
shift 2
bad=0
for library in "$@"; do
  [[ -f "$library" ]] || { echo "links: $library is not built"; bad=1; continue; }
  check_one "$library" >>"$scratch/found" || bad=1
done
if (( bad == 0 )); then
  echo "links: ok"
  exit 0
fi
[[ -f "$scratch/found" ]] && report <"$scratch/found"
exit 1
