#!/usr/bin/env bash
# Builds everything and runs the whole test suite twice: once in a normal build
# and once with AddressSanitizer and UndefinedBehaviorSanitizer; then runs each
# fuzz harness for a bounded time. Any failing test, sanitizer report or fuzzer
# finding fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

jobs=$(nproc)
# Compiler cache entries made in one checkout serve any other checkout.
export CCACHE_BASEDIR="$PWD"
export QT_QPA_PLATFORM=offscreen
# A sanitizer report aborts the program, so ctest sees it as a failure.
export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1:strict_string_checks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"

run_suite() {  # build-dir, extra cmake args...
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  (cd "$dir" && ctest --output-on-failure -j "$jobs" --timeout 600)
}

echo "== normal build"
run_suite build -DCMAKE_BUILD_TYPE=RelWithDebInfo
echo "== sanitizer build (AddressSanitizer + UndefinedBehaviorSanitizer)"
run_suite build-asan -DCMAKE_BUILD_TYPE=Debug -DZIWEI_SANITIZE=ON -DZIWEI_BUILD_BENCH=OFF
echo "== fuzzing (clang, libFuzzer, AddressSanitizer + UndefinedBehaviorSanitizer)"
bash scripts/fuzz.sh 25
echo "All tests passed in both builds, and the fuzzers found nothing."
