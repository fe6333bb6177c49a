#!/usr/bin/env bash
# Checks that the code depends one way, and which layer asks the system for
# what. Each folder of src/ may include only what is listed for it: whole
# folders (a layer, or platform/win32 for the windows), or single seams of
# the platform, one header each for what is asked of the system
# (platform/NAME.h). The deepest folder listed for a file decides. And the
# harness, the benchmark and the demonstration, which are not tests, take
# nothing from tests/ (an include that finds its file there, or a build file
# that points there). Prints every include that breaks a rule, and fails if
# there is one.
# Usage: check-layers.sh PROJECT_DIR
set -euo pipefail
root=$(realpath "$1")
src=$root/src

# The seams every layer may use: the few Windows types that the others speak in.
types="platform/win_types"
declare -A allowed=(
  [platform]="$types"
  [platform/win32]="platform"
  [core]="core $types platform/boxes_memory platform/clocks_timers platform/display_scale platform/keyboard"
  [clock]="clock core $types platform/network"
  [pointer]="pointer core $types platform/clocks_timers platform/keyboard platform/pointer_input platform/threads
    platform/windows_rights"
  [start]="start clock core $types platform/clocks_timers platform/pointer_input platform/screen platform/threads
    platform/windows_rights"
  [app]="app start clock core $types platform/boxes_memory platform/clocks_timers platform/display_scale platform/keyboard
    platform/pointer_input platform/windows_rights"
  [app/win32]="app start clock core platform"
  [commands]="commands app start clock pointer core $types platform/keyboard platform/pointer_input platform/threads
    platform/windows_rights"
  [program]="program commands app start clock pointer core"
  [.]="program core $types"  # the entry point, src/main_win32.cpp
)

# The rule for a file: that of the deepest folder listed that holds it.
rule_for() {
  local folder=$1
  while :; do
    if [ -n "${allowed[$folder]+set}" ]; then
      echo "$folder"
      return
    fi
    [ "$folder" = . ] && return
    folder=$(dirname "$folder")
  done
}

broken=0
while IFS=: read -r file line include; do
  relative=${file#"$src"/}
  layer=$(rule_for "$(dirname "$relative")")
  if [ -z "$layer" ]; then
    echo "src/$relative: in no layer that check-layers.sh knows"
    broken=1
    continue
  fi
  used=${include#*\"}
  used=${used%\"*}
  used=${used%.h}
  fits=0
  for entry in ${allowed[$layer]}; do
    if [ "$used" = "$entry" ] || [[ "$used" == "$entry/"* ]]; then
      fits=1
      break
    fi
  done
  if [ $fits -eq 0 ]; then
    echo "src/$relative:$line: $layer/ includes $used.h"
    broken=1
  fi
done < <(grep -rnE '^#include "[^"]+/' "$src" --include='*.h' --include='*.cpp' || true)

# Where a quoted include of these folders may be found: beside the file, in
# src/ or in harness/. Anything that is found only under tests/ is taken from
# the tests.
for folder in bench demo harness; do
  [ -d "$root/$folder" ] || continue
  while IFS=: read -r file line include; do
    name=${include#*\"}
    name=${name%%\"*}
    found=""
    for base in "$(dirname "$file")" "$src" "$root/harness"; do
      if [ -e "$base/$name" ]; then
        found=$(realpath "$base/$name")
        break
      fi
    done
    if [ -z "$found" ]; then
      found=$(cd "$root/tests" && find . -path "*/$name" -print -quit)
      [ -n "$found" ] && found=$root/tests/${found#./}
    fi
    if [[ "$found" == "$root/tests/"* ]]; then
      echo "${file#"$root"/}:$line: $folder/ includes ${found#"$root"/}"
      broken=1
    fi
  done < <(grep -rnE '^#include "' "$root/$folder" --include='*.h' --include='*.cpp' || true)
  while IFS=: read -r file line _; do
    echo "${file#"$root"/}:$line: $folder/ builds with something under tests/"
    broken=1
  done < <(grep -rnE '(^|[^A-Za-z_])tests/' "$root/$folder" --include=CMakeLists.txt || true)
done
[ $broken -eq 0 ] && echo "every layer includes only the layers and seams listed for it; nothing outside tests/ includes tests/"
exit $broken
