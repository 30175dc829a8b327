#!/usr/bin/env bash
# Builds the libFuzzer harnesses of fuzz/ with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz and runs each for the given number
# of seconds (default 25), starting from its seed corpus in fuzz/corpus/NAME.
# Prints the executions each harness reached; fails on any crash, leak,
# sanitizer report or timeout, leaving the input that caused it in
# build-fuzz/findings/NAME/. Inputs found along the way are kept in
# build-fuzz/corpus/NAME, so a later run goes on from them.
#   scripts/fuzz.sh [seconds] [harness ...]     e.g. scripts/fuzz.sh 600 big5
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-25}
shift $(( $# > 0 ? 1 : 0 ))

export CCACHE_BASEDIR="$PWD"
CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZIWEI_FUZZ=ON \
  -DZIWEI_BUILD_UI=OFF -DZIWEI_BUILD_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target fuzzers

if [ $# -gt 0 ]; then
  names=("$@")
else
  names=()
  for src in fuzz/fuzz_*.cpp; do
    name=$(basename "$src" .cpp)
    names+=("${name#fuzz_}")
  done
fi

export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
failed=()
for name in "${names[@]}"; do
  work=build-fuzz/corpus/$name
  findings=build-fuzz/findings/$name
  log=build-fuzz/fuzz-$name.log
  mkdir -p "$work" "$findings"
  # New inputs go into the first folder; the seed corpus in the repository
  # stays as it is.
  if ./build-fuzz/fuzz/fuzz_"$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -print_final_stats=1 -artifact_prefix="$findings/" "$work" "fuzz/corpus/$name" >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    printf '%-12s %12s executions in %ss\n' "$name" "${runs:-?}" "$seconds"
  else
    printf '%-12s FAILED: see %s and %s\n' "$name" "$log" "$findings"
    tail -40 "$log"
    failed+=("$name")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing found faults in: ${failed[*]}"
  exit 1
fi
