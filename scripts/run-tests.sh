#!/usr/bin/env bash
# Builds carvell with AddressSanitizer and UndefinedBehaviorSanitizer and runs
# every test. Pass a preset name (default: sanitize) to test another build.
# Each step's time is printed when it ends, and all of them at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-sanitize}"
times=()
# Runs a step (its name, then its command) and keeps its time.
step() {
  local name="$1" start=$SECONDS
  shift
  "$@"
  times+=("$name $((SECONDS - start)) s")
  echo "run-tests: $name took $((SECONDS - start)) s" >&2
}
step "dependencies" bash scripts/install-deps.sh
step "configure" cmake --preset "$preset" >/dev/null
step "build" cmake --build --preset "$preset" -j"$(nproc)"
step "tests" ctest --preset "$preset"
# The fuzz targets of what reads stored text (part files, rule texts): built
# with clang in their own tree, each run a fixed number of times from its
# seed corpus (tests/fuzz/CMakeLists.txt).
if [ "$preset" = sanitize ]; then
  step "fuzz configure" cmake --preset fuzz >/dev/null
  step "fuzz build" cmake --build --preset fuzz -j"$(nproc)"
  step "fuzz runs" ctest --preset fuzz
fi
echo "run-tests: $(IFS=,; echo "${times[*]}" | sed 's/,/, /g'); in all $SECONDS s"
