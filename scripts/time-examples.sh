#!/usr/bin/env bash
# Times every example of two trees side by side: each tree's optimised build
# (build/default/examples, as scripts/run-examples.sh builds it), each example
# run as run-examples.sh runs it (its one argument the output folder, here a
# fresh temporary folder per tree), the two trees' runs of an example in
# turn, never two at once, RUNS times each (3 by default). Prints the median
# user + system CPU seconds of each example in each tree and their ratio
# (new / base), and the machine's load before and after.
#
#   bash scripts/time-examples.sh BASE_TREE NEW_TREE
#   RUNS=5 EXAMPLES="example_stone_impingement" bash scripts/time-examples.sh ../wt-base .
#
# Neither tree is built or written to: build both first
# (cmake --preset examples && cmake --build --preset examples in each).
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 BASE_TREE NEW_TREE" >&2
  exit 2
fi
base=$(cd "$1" && pwd)/build/default/examples
new=$(cd "$2" && pwd)/build/default/examples
runs=${RUNS:-3}
for dir in "$base" "$new"; do
  [ -d "$dir" ] || { echo "$dir: no examples built" >&2; exit 2; }
done

if [ -n "${EXAMPLES:-}" ]; then
  names=$EXAMPLES
else
  names=$(for ex in "$base"/example_* "$new"/example_*; do [ -x "$ex" ] && basename "$ex"; done | sort -u)
fi

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
mkdir -p "$out/base" "$out/new"

# User + system CPU seconds of one run of an example ("-" when the tree has
# no such example, "failed" when it exits with an error).
cpu_of() {
  local ex=$1 folder=$2 times
  [ -x "$ex" ] || { echo "-"; return; }
  times=$(mktemp)
  if /usr/bin/time -f "%U %S" -o "$times" "$ex" "$folder" >/dev/null 2>&1; then
    awk '{ printf "%.2f\n", $1 + $2 }' "$times"
  else
    echo "failed"
  fi
  rm -f "$times"
}

# The median of numbers, one a line; "-" or "failed" when any run was so.
median() {
  local values
  values=$(cat)
  if grep -qx -- "-" <<<"$values"; then echo "-"; return; fi
  if grep -qx "failed" <<<"$values"; then echo "failed"; return; fi
  sort -n <<<"$values" | awk '{ v[NR] = $1 } END { printf "%.2f\n", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

echo "load before: $(uptime)"
printf "%-40s %9s %9s %7s\n" "example (median of $runs, CPU s)" "base" "new" "ratio"
for name in $names; do
  base_times="" new_times=""
  for ((i = 0; i < runs; ++i)); do
    base_times+="$(cpu_of "$base/$name" "$out/base")"$'\n'
    new_times+="$(cpu_of "$new/$name" "$out/new")"$'\n'
  done
  b=$(printf "%s" "$base_times" | median)
  n=$(printf "%s" "$new_times" | median)
  ratio=$(awk -v b="$b" -v n="$n" 'BEGIN { if (b + 0 > 0 && n + 0 > 0) printf "%.2f", n / b; else print "-" }')
  printf "%-40s %9s %9s %7s\n" "$name" "$b" "$n" "$ratio"
done
echo "load after: $(uptime)"
