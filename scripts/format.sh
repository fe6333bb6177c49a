#!/usr/bin/env bash
# Formats the project's C++ files with clang-format (.clang-format), or with
# --check only says which are not formatted, and fails if one is not.
# Usage: format.sh [--check] PROJECT_DIR
set -euo pipefail
check=""
if [ "${1:-}" = --check ]; then
  check=1
  shift
fi
cd "${1:-.}"
mapfile -t files < <(git ls-files -co --exclude-standard -- \
  'src/*.cpp' 'src/*.h' 'harness/*.cpp' 'harness/*.h' 'bench/*.cpp' 'bench/*.h' \
  'demo/*.cpp' 'demo/*.h' 'tests/*.cpp' 'tests/*.h' | while read -r f; do [ -f "$f" ] && echo "$f"; done)
if [ -n "$check" ]; then
  clang-format --dry-run --Werror "${files[@]}"
  echo "all ${#files[@]} C++ files are formatted"
else
  # Twice: clang-format 14 settles some braced tables only on a second pass.
  clang-format -i "${files[@]}"
  clang-format -i "${files[@]}"
fi
