#!/usr/bin/env bash
# Installs the build into a fresh prefix and uses it as another project would:
# every public header compiles on its own with only the installed include
# folder, no internal header is installed, a CMake project finds the package
# (and its version file turns away a version it does not have), a pkg-config
# build links, the static library links into a shared one, and the programs
# (the example of docs/library.md among them, built both ways) compute the
# chart, and its JSON document, that ziwei-cli computes.
#   install_test.sh BUILD_DIR OUTSIDE_PROJECT_DIR VERSION CXX [COMPILER_AND_LINKER_FLAGS]
set -euo pipefail
build=$1 outside=$2 version=$3 cxx=$4 flags=${5:-}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix=$tmp/prefix
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" || { cat "$tmp/install.log"; fail "cmake --install"; }
"$prefix/bin/ziwei-cli" --version | grep -qx "ziwei-cli $version" || fail "installed ziwei-cli --version"

# Every installed header, alone in a translation unit, with nothing but the
# installed include folder; the core's own headers stay inside.
headers=("$prefix"/include/ziwei/*.h)
[ -e "$prefix/include/ziwei/ziwei.h" ] || fail "no <ziwei/ziwei.h> under include/"
[ ! -e "$prefix/include/ziwei/core" ] || fail "the core's internal headers are installed"
# shellcheck disable=SC2016
printf '%s\n' "${headers[@]}" | xargs -P "$(nproc)" -I{} sh -c '
  name=ziwei/$(basename "$1")
  printf "#include <%s>\n" "$name" | "$2" -std=c++20 -fsyntax-only -Wall -Wextra -I"$3" $4 -x c++ - ||
    { echo "FAIL: $name does not compile on its own" >&2; exit 1; }' sh {} "$cxx" "$prefix/include" "$flags" ||
  fail "public headers"
! grep -lE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]core/' "${headers[@]}" || fail "a public header includes the core's"

"$build/cli/ziwei-cli" chart --birth 1984-2-2 --hour 辰 --gender female >"$tmp/expected.txt"
[ -s "$tmp/expected.txt" ] || fail "ziwei-cli wrote no chart"
"$build/cli/ziwei-cli" chart --birth 1984-2-2 --hour 辰 --gender female --format json >"$tmp/expected.json"
# The example of docs/library.md (its first C++ block), which charts the same birth.
awk '/^```cpp$/ {on = 1; next} /^```$/ && on {exit} on' "$outside/../../../docs/library.md" >"$tmp/example.cpp"
[ -s "$tmp/example.cpp" ] || fail "no C++ example in docs/library.md"

# A CMake project through find_package(ziwei), at the installed version.
cmake -S "$outside" -B "$tmp/outside" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_CXX_COMPILER="$cxx" \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" -DZIWEI_WANTED_VERSION="$version" \
  -DZIWEI_EXAMPLE="$tmp/example.cpp" >"$tmp/configure.log" || { cat "$tmp/configure.log"; fail "find_package(ziwei $version)"; }
cmake --build "$tmp/outside" >"$tmp/build.log" || { cat "$tmp/build.log"; fail "building against ziwei::core"; }
"$tmp/outside/chart" >"$tmp/cmake.txt" 2>"$tmp/cmake.err"
cmp "$tmp/expected.txt" "$tmp/cmake.txt" || fail "the find_package program's chart differs from ziwei-cli's"
grep -qx "ziwei $version, chart rules ver.2002.0002" "$tmp/cmake.err" || fail "versions: $(cat "$tmp/cmake.err")"
"$tmp/outside/chart" json >"$tmp/cmake.json" 2>/dev/null
cmp "$tmp/expected.json" "$tmp/cmake.json" || fail "the find_package program's JSON document differs from ziwei-cli's"
"$tmp/outside/example" >"$tmp/cmake-example.txt"
cmp "$tmp/expected.txt" "$tmp/cmake-example.txt" || fail "docs/library.md's example, built with CMake, differs from ziwei-cli"
# The static library linked into a shared one, which needs position-independent code.
"$tmp/outside/chart_via_shared" >"$tmp/shared.txt" 2>/dev/null
cmp "$tmp/expected.txt" "$tmp/shared.txt" || fail "the chart through a shared library differs from ziwei-cli's"

if cmake -S "$outside" -B "$tmp/too-new" -DCMAKE_PREFIX_PATH="$prefix" -DZIWEI_WANTED_VERSION=99.0 \
  >/dev/null 2>&1; then
  fail "find_package(ziwei 99.0) accepted version $version"
fi

# The same program through pkg-config, whose prefix follows from where the .pc
# file lies; the archive's own dependencies are private to it (--static).
pc_dir=$(dirname "$(find "$prefix" -name ziwei.pc -print -quit)")
[ "$(PKG_CONFIG_PATH=$pc_dir pkg-config --modversion ziwei)" = "$version" ] || fail "pkg-config --modversion"
# shellcheck disable=SC2046,SC2086
"$cxx" -std=c++20 $flags "$outside/chart.cpp" -o "$tmp/pkgconfig-chart" $(PKG_CONFIG_PATH=$pc_dir pkg-config --cflags --libs --static ziwei) ||
  fail "building with pkg-config --cflags --libs --static ziwei"
"$tmp/pkgconfig-chart" >"$tmp/pkgconfig.txt" 2>/dev/null
cmp "$tmp/expected.txt" "$tmp/pkgconfig.txt" || fail "the pkg-config program's chart differs from ziwei-cli's"
# shellcheck disable=SC2046,SC2086
"$cxx" -std=c++20 $flags "$tmp/example.cpp" -o "$tmp/pkgconfig-example" $(PKG_CONFIG_PATH=$pc_dir pkg-config --cflags --libs --static ziwei) ||
  fail "building docs/library.md's example with pkg-config --cflags --libs --static ziwei"
"$tmp/pkgconfig-example" >"$tmp/pkgconfig-example.txt"
cmp "$tmp/expected.txt" "$tmp/pkgconfig-example.txt" || fail "docs/library.md's example, built with pkg-config, differs"
# shellcheck disable=SC2046,SC2086
"$cxx" -std=c++20 $flags -shared -fPIC -Dmain=ziwei_outside_chart "$outside/chart.cpp" -o "$tmp/libpkgconfig-chart.so" \
  $(PKG_CONFIG_PATH=$pc_dir pkg-config --cflags --libs --static ziwei) ||
  fail "linking libziwei.a into a shared library with pkg-config"
echo "installed tree used by find_package and pkg-config: ${#headers[@]} public headers compile alone"
