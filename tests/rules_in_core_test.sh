#!/usr/bin/env bash
# Chart rules live in core only (see docs/architecture.md): no front end and
# not the people book (ui, cli, python, render, store) works out the chart
# kind from the plate (the earth plate's row is core's ChartTypeOf(request))
# or writes the calendar's years (core's FirstLCYr, LastLCYr and the span's
# first and last days). Comments may name the years. Names every line that
# breaks a rule.
set -uo pipefail
cd "$1"
status=0
folders=(ui cli python render store)
# forbid PATTERN WHY: no code line (its // comment left out) under the front
# ends and the store matches the extended regular expression PATTERN.
forbid() {
  local hits
  hits=$(grep -rnE --include='*.h' --include='*.cpp' --include='*.py' "$1" "${folders[@]}" |
    awk -v pattern="$1" '{
      line = $0
      sub(/^[^:]*:[0-9]+:/, "", line)
      code = line
      sub(/\/\/.*$/, "", code)
      sub(/^[[:space:]]*#.*$/, "", code)
      if (code ~ pattern) print
    }')
  if [ -n "$hits" ]; then
    echo "front ends and the store must not $2:" >&2
    echo "$hits" | sed 's/^/  /' >&2
    status=1
  fi
}
forbid 'IsDiPan[[:space:]]*[?]' "map the plate to a chart kind (use core's ChartTypeOf(request))"
forbid '(^|[^0-9])(1864|2103)([^0-9]|$)' "write the calendar's years (use core's calendar span)"
[ "$status" -eq 0 ] && echo "the chart kind and the calendar's span come from core"
exit "$status"
