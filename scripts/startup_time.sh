#!/usr/bin/env bash
# Times ziwei from its start to the first paint of its window, the way a
# screen-reader user meets it: on a virtual display (Xvfb) with the
# accessibility bridge on and an AT-SPI bus running, over RUNS runs with
# farm-bench (median, min, max). A second program, when given, is timed in
# turn with it for a paired ratio.
#   scripts/startup_time.sh [PROGRAM] [RUNS] [BASELINE_PROGRAM]   (default: build/ui/ziwei, 20)
set -euo pipefail
cd "$(dirname "$0")/.."
program=$(realpath "${1:-build/ui/ziwei}")
runs=${2:-20}
baseline=${3:+$(realpath "$3")}
for tool in Xvfb dbus-run-session farm-bench; do
  command -v "$tool" >/dev/null || { echo "startup_time.sh: $tool is missing" >&2; exit 1; }
done
launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$launcher" ] || { echo "startup_time.sh: $launcher is missing (package at-spi2-core)" >&2; exit 1; }
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1366x768x24 >/dev/null 2>&1 &
xvfb=$!
runtime=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null; rm -rf "$runtime"' EXIT
sleep 1
export DISPLAY=$display QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 XDG_RUNTIME_DIR=$runtime ZIWEI_EXIT_WHEN_SHOWN=1
vs=()
[ -z "$baseline" ] || vs=(--vs "$baseline")
# shellcheck disable=SC2016
dbus-run-session -- bash -c '"$1" --launch-immediately >/dev/null 2>&1 & sleep 1; shift; exec farm-bench "$@"' \
  sh "$launcher" -n "$runs" --warmup 2 "${vs[@]}" -- "$program"
