#!/usr/bin/env bash
# Builds the benchmarks (the bench preset: optimised, in build/bench, without
# the tests) and runs each program under bench/ one after another; each
# prints its timings and, at the end, the ratio of each pair's median CPU
# times. Arguments go to every program, e.g.
#   bash scripts/run-benchmarks.sh --benchmark_repetitions=5
# and BENCHMARKS="bench_curve_point bench_stone" runs those programs alone.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh bench
cmake --preset bench >/dev/null
cmake --build --preset bench -j"$(nproc)"
programs=(${BENCHMARKS:-$(cd build/bench/bench && ls bench_*)})
status=0
for program in "${programs[@]}"; do
  echo "== $program"
  build/bench/bench/"$program" "$@" || { echo "$program failed" >&2; status=1; }
done
exit $status
