#!/usr/bin/env bash
# Builds carvell's examples (the optimised build, without the tests and the
# benchmarks) and runs every one against the stand-in host, each writing into
# build/default/example-output.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh examples
cmake --preset examples >/dev/null
cmake --build --preset examples -j"$(nproc)"
status=0
for ex in build/default/examples/example_*; do
  [ -x "$ex" ] || continue
  echo "== $(basename "$ex")"
  "$ex" build/default/example-output || status=1
done
exit $status
