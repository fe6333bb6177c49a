#!/usr/bin/env bash
# Checks that the code depends one way. Each folder of src/ may include only
# the folders listed for it; and the harness, the benchmark and the
# demonstration, which are not tests, take nothing from tests/ (an include
# that finds its file there, or a build file that points there). Prints every
# include that breaks a rule, and fails if there is one.
# Usage: check-layers.sh PROJECT_DIR
set -euo pipefail
root=$(realpath "$1")
src=$root/src

declare -A allowed=(
  [platform]="platform"
  [core]="core platform"
  [pointer]="pointer core platform"
  [app]="app core platform"
  [clock]="clock core"
  [commands]="commands app pointer core platform"
  [program]="program commands app pointer core platform"
)

broken=0
for layer in "${!allowed[@]}"; do
  [ -d "$src/$layer" ] || continue
  while IFS=: read -r file line include; do
    used=${include#*\"}
    used=${used%%/*}
    if [[ " ${allowed[$layer]} " != *" $used "* ]]; then
      echo "${file#"$root"/}:$line: $layer/ includes $used/"
      broken=1
    fi
  done < <(grep -rnE '^#include "[^"]+/' "$src/$layer" || true)
done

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
[ $broken -eq 0 ] && echo "every layer includes only the layers below it; nothing outside tests/ includes tests/"
exit $broken
