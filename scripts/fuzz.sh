#!/usr/bin/env bash
# Runs every fuzz target of the fuzz build (tests/fuzz/) for SECONDS seconds,
# all at once, each on a fresh copy of its corpus folder, tests/fuzz/corpus/
# TARGET/: what a run adds to its corpus stays in build/fuzz/runs/, and the
# repository's folders are only read. An input that fails a target is saved
# in build/fuzz/findings/TARGET/ (the fuzzer's output in build/fuzz/runs/
# TARGET/log), which the next run empties; copied into tests/fuzz/corpus/
# TARGET/, `make test` replays it from then on. Ends with one line per target, "fuzz TARGET: N executions,
# K findings", and fails if any target had a finding.
# Usage: fuzz.sh SECONDS
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/fuzz
seconds=${1:-}
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: fuzz.sh SECONDS (a whole number above 0, not '$seconds')" >&2
  exit 2
fi

targets=()
for folder in "$root"/tests/fuzz/corpus/*/; do
  target=$(basename "$folder")
  if [ ! -x "$build/${target}_fuzz" ]; then
    echo "fuzz: no $build/${target}_fuzz; build the fuzz preset first (make fuzz does)" >&2
    exit 2
  fi
  targets+=("$target")
done

declare -A pid status
for target in "${targets[@]}"; do
  run=$build/runs/$target
  findings=$build/findings/$target
  rm -rf "$run" "$findings"
  mkdir -p "$run" "$findings"
  cp -r "$root/tests/fuzz/corpus/$target" "$run/corpus"
  # An input that takes over 10 s is a finding too (a timeout).
  "$build/${target}_fuzz" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$findings/" "$run/corpus" >"$run/log" 2>&1 &
  pid[$target]=$!
done
echo "fuzz: ${targets[*]}, $seconds s each, side by side"
for target in "${targets[@]}"; do
  status[$target]=0
  wait "${pid[$target]}" || status[$target]=$?
done

failed=0
lines=()
for target in "${targets[@]}"; do
  log=$build/runs/$target/log
  executions=$(sed -n 's/^stat::number_of_executed_units: *\([0-9]*\).*/\1/p' "$log" | tail -n 1)
  mapfile -t found < <(find "$build/findings/$target" -type f | sort)
  for file in "${found[@]}"; do
    echo "fuzz $target found ${file#"$root"/} (log: ${log#"$root"/});" \
      "copy it into tests/fuzz/corpus/$target/ to keep it a test"
  done
  if [ ${#found[@]} -gt 0 ]; then
    failed=1
  elif [ "${status[$target]}" -ne 0 ] || [ -z "$executions" ]; then
    echo "fuzz $target stopped with status ${status[$target]} and no finding; see ${log#"$root"/}" >&2
    failed=1
  fi
  lines+=("fuzz $target: ${executions:-0} executions, ${#found[@]} findings")
done
printf '%s\n' "${lines[@]}"
exit $failed
