#!/usr/bin/env bash
# Chart rules live in core only (see docs/architecture.md): no front end and
# not the people book (ui, cli, python, render, store) works out late 子 or
# the chart kind from the plate (the earth plate's row is core's ChartTypeOf(request))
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
forbid 'Hr\.Gon[[:space:]]*[!=]=|[!=]=[[:space:]]*[A-Za-z_.]*Hr\.Gon|HrGon[[:space:]]*\([^)]*,[[:space:]]*(13|LateZi[A-Za-z]*)[[:space:]]*\)' \
  "tell late 子 from early 子 by the hour's stem (use core's IsLateZi or HourItemOf)"
forbid '(^|[^0-9])(1864|2103)([^0-9]|$)' "write the calendar's years (use core's calendar span)"
[ "$status" -eq 0 ] && echo "late 子, the chart kind and the calendar's span come from core"
exit "$status"
