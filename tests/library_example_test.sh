#!/usr/bin/env bash
# The example of docs/library.md, built against this build's library as it
# installs (the development files alone, in a fresh prefix, found with only
# the installed include folder and the installed pkg-config file) and run:
# it must print the chart ziwei-cli prints for the same birth.
#   library_example_test.sh SOURCE_DIR BUILD_DIR CLI CXX [FLAGS]
set -euo pipefail
src=$1 build=$2 cli=$3 cxx=$4 flags=${5:-}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cmake --install "$build" --component dev --prefix "$tmp/prefix" >"$tmp/install.log" ||
  { cat "$tmp/install.log" >&2; echo "FAIL: installing the development files" >&2; exit 1; }
pc_dir=$(dirname "$(find "$tmp/prefix" -name ziwei.pc -print -quit)")
# The first C++ block of the page.
awk '/^```cpp$/ {on = 1; next} /^```$/ && on {exit} on' "$src/docs/library.md" >"$tmp/example.cpp"
[ -s "$tmp/example.cpp" ] || { echo "FAIL: no C++ example in docs/library.md" >&2; exit 1; }
# shellcheck disable=SC2046,SC2086
"$cxx" -std=c++20 $flags "$tmp/example.cpp" -o "$tmp/example" $(PKG_CONFIG_PATH=$pc_dir pkg-config --cflags --libs --static ziwei)
"$tmp/example" >"$tmp/example.txt"
"$cli" chart --birth 1984-2-2 --hour 辰 --gender female >"$tmp/cli.txt"
cmp "$tmp/cli.txt" "$tmp/example.txt" || { echo "FAIL: the example's chart differs from ziwei-cli's" >&2; exit 1; }
echo "docs/library.md's example prints ziwei-cli's chart"
