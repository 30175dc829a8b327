#!/usr/bin/env bash
# The example of docs/library.md, built against this tree's library and run:
# it must print the chart ziwei-cli prints for the same birth.
#   library_example_test.sh SOURCE_DIR LIBRARY CLI CXX [FLAGS]
set -euo pipefail
src=$1 lib=$2 cli=$3 cxx=$4 flags=${5:-}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# The first C++ block of the page.
awk '/^```cpp$/ {on = 1; next} /^```$/ && on {exit} on' "$src/docs/library.md" >"$tmp/example.cpp"
[ -s "$tmp/example.cpp" ] || { echo "FAIL: no C++ example in docs/library.md" >&2; exit 1; }
# shellcheck disable=SC2086
"$cxx" -std=c++20 $flags -I"$src/include" -I"$src" "$tmp/example.cpp" -o "$tmp/example" "$lib" $(pkg-config --libs absl_time erfa) -ldl
"$tmp/example" >"$tmp/example.txt"
"$cli" chart --birth 1984-2-2 --hour 辰 --gender female >"$tmp/cli.txt"
cmp "$tmp/cli.txt" "$tmp/example.txt" || { echo "FAIL: the example's chart differs from ziwei-cli's" >&2; exit 1; }
echo "docs/library.md's example prints ziwei-cli's chart"
