#!/usr/bin/env bash
# Installs the Debian packages of a build into a fresh Debian 12 chroot
# with --no-install-recommends and uses them there as a new user would: the
# command line, a drawn picture, the people book, a man page under LANG=C,
# shell completion, the window on a virtual display, the library example of
# docs/library.md built with CMake and with pkg-config, the Python module
# (where the build has it), and a purge.
# Needs root, debootstrap and a Debian mirror; not part of the test command,
# since it downloads a whole system.
#   scripts/chroot_trial.sh [BUILD_DIR] [CHROOT_DIR]     (default: build, a new temporary folder)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
root=${2:-$(mktemp -d /var/tmp/ziwei-chroot.XXXXXX)}
mirror=${ZIWEI_MIRROR:-http://deb.debian.org/debian}
[ "$(id -u)" = 0 ] || { echo "chroot_trial.sh: run as root" >&2; exit 1; }
for tool in debootstrap cpack Xvfb; do
  command -v "$tool" >/dev/null || { echo "chroot_trial.sh: $tool is missing" >&2; exit 1; }
done

out=$root/debs
mkdir -p "$out"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >/dev/null
rm -rf "$out/_CPack_Packages"
program_deb=/debs/$(basename "$(ls "$out"/ziwei_*.deb)")
dev_deb=/debs/$(basename "$(ls "$out"/ziwei-dev_*.deb)")
python_deb=$(ls "$out"/python3-ziwei_*.deb 2>/dev/null || true)

if [ ! -x "$root/usr/bin/apt-get" ]; then
  debootstrap --variant=minbase bookworm "$root" "$mirror" >"$root.debootstrap.log" 2>&1 ||
    { tail -20 "$root.debootstrap.log"; exit 1; }
fi
mounted=()
cleanup() {
  for m in "${mounted[@]}"; do umount -l "$m" 2>/dev/null || true; done
  [ -z "${xvfb:-}" ] || kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
for fs in proc sys dev; do
  mount --rbind "/$fs" "$root/$fs" && mounted+=("$root/$fs")
done
mkdir -p "$root/tmp/.X11-unix"
mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix" && mounted+=("$root/tmp/.X11-unix")
cp /etc/resolv.conf "$root/etc/resolv.conf"

in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root "$@"; }
pass() { echo "ok: $*"; }
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
failures=0

in_root apt-get update -qq >/dev/null
# The program alone, without recommended packages: what it depends on must be enough.
in_root apt-get install -y -qq --no-install-recommends "$program_deb" >"$root/install.log" 2>&1 ||
  { cat "$root/install.log"; exit 1; }
pass "ziwei installs with --no-install-recommends"

chart=$(in_root ziwei-cli chart --birth 1984-2-2 --hour 辰 --gender female)
grep -q 命宮 <<<"$chart" && pass "ziwei-cli chart" || fail "ziwei-cli chart: $chart"
in_root ziwei-cli chart --birth 1984-2-2 --clock 08:30 --place 台北 --gender f >/dev/null &&
  pass "a clock time in a town (tzdata and the gazetteer)" || fail "clock time in a town"
in_root ziwei-cli chart --birth 2050-07-01 --clock 00:30 --tz Europe/London --longitude -0.13 --gender m |
  grep -q "6月30日" && pass "summer time after 2037" || fail "summer time after 2037"
warn=$(in_root ziwei-cli chart --birth 1984-2-2 --hour 辰 --gender f --format png --output /tmp/chart.png 2>&1)
[ -s "$root/tmp/chart.png" ] && [ -z "$warn" ] && pass "a PNG picture, every character covered by a font" ||
  fail "PNG picture: $warn"
cp "$root/tmp/chart.png" /tmp/chroot-chart.png
in_root ziwei-cli chart --birth 1984-2-2 --hour 辰 --gender f --format pdf --output /tmp/chart.pdf &&
  pass "a PDF picture" || fail "PDF picture"
id=$(in_root env HOME=/root ziwei-cli people add --name 測試 --birth 1984-2-2 --hour 辰 --gender f)
in_root env HOME=/root ziwei-cli people list | grep -q 測試 && pass "people book: add $id and list" || fail "people book"
man_warnings=$(in_root env LANG=C MANWIDTH=80 man --warnings ziwei-cli 2>&1 >/dev/null || true)
if in_root test -x /usr/bin/man; then
  [ -z "$man_warnings" ] && pass "man ziwei-cli under LANG=C without warnings" || fail "man warnings: $man_warnings"
else
  # man-db is only recommended by nothing here; read the page the way man would.
  in_root apt-get install -y -qq --no-install-recommends man-db groff-base >/dev/null 2>&1
  man_warnings=$(in_root env LANG=C MANWIDTH=80 man --warnings ziwei-cli 2>&1 >/dev/null || true)
  [ -z "$man_warnings" ] && pass "man ziwei-cli under LANG=C without warnings (man-db added)" ||
    fail "man warnings: $man_warnings"
fi
in_root apt-get install -y -qq --no-install-recommends bash-completion >/dev/null 2>&1
words=$(in_root bash -c 'source /usr/share/bash-completion/bash_completion
  source /usr/share/bash-completion/completions/ziwei-cli
  COMP_WORDS=(ziwei-cli chart --solar-time ""); COMP_CWORD=3; _comp_ziwei_cli 2>/dev/null || _ziwei_cli 2>/dev/null
  printf "%s " "${COMPREPLY[@]}"' 2>/dev/null || true)
[[ $words == *mean* ]] && pass "completion after --solar-time: $words" || fail "completion after --solar-time: '$words'"

# The window on a virtual display of this machine, shared into the chroot.
display=:57
Xvfb "$display" -screen 0 1366x768x24 >/dev/null 2>&1 &
xvfb=$!
sleep 1
in_root env DISPLAY="$display" ZIWEI_EXIT_WHEN_SHOWN=1 timeout 30 ziwei >/tmp/window.log 2>&1 &&
  pass "the window opens and paints" || fail "the window: $(cat /tmp/window.log)"
in_root env DISPLAY="$display" timeout 5 ziwei >/dev/null 2>&1 &
window=$!
sleep 3
if command -v import >/dev/null; then
  import -display "$display" -window root /tmp/chroot-window.png && pass "window screenshot in /tmp/chroot-window.png"
fi
wait "$window" || true

# The library: ziwei-dev with what it depends on, and a compiler.
in_root apt-get install -y -qq --no-install-recommends "$dev_deb" g++ cmake pkg-config make \
  >"$root/install-dev.log" 2>&1 || { cat "$root/install-dev.log"; exit 1; }
mkdir -p "$root/example"
awk '/^```cpp$/ {on = 1; next} /^```$/ && on {exit} on' docs/library.md >"$root/example/chart.cpp"
cat >"$root/example/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.16)
project(chart LANGUAGES CXX)
find_package(ziwei REQUIRED)
add_executable(chart chart.cpp)
target_link_libraries(chart PRIVATE ziwei::core)
CMAKE
in_root sh -c 'cd /example && cmake -S . -B b >/dev/null && cmake --build b >/dev/null && ./b/chart' \
  >"$root/example/cmake.txt" || true
in_root ziwei-cli chart --birth 1984-2-2 --hour 辰 --gender female >"$root/example/cli.txt"
cmp -s "$root/example/cmake.txt" "$root/example/cli.txt" && pass "library example with CMake prints ziwei-cli's chart" ||
  fail "library example with CMake"
in_root sh -c 'cd /example && c++ -std=c++20 chart.cpp -o pc $(pkg-config --cflags --libs --static ziwei) && ./pc' \
  >"$root/example/pkgconfig.txt" && cmp -s "$root/example/pkgconfig.txt" "$root/example/cli.txt" &&
  pass "library example with pkg-config prints ziwei-cli's chart" || fail "library example with pkg-config"

# The Python module, where the build has it: it installs with what it
# depends on, and its chart is ziwei-cli's.
if [ -n "$python_deb" ]; then
  in_root apt-get install -y -qq --no-install-recommends "/debs/$(basename "$python_deb")" >"$root/install-python.log" 2>&1 ||
    { cat "$root/install-python.log"; exit 1; }
  in_root python3 -c 'import ziwei; print(ziwei.chart(birth="1984-2-2", hour="辰", gender="female").to_json())' \
    >"$root/example/python.json" &&
    in_root ziwei-cli chart --birth 1984-2-2 --hour 辰 --gender female --format json | cmp -s - "$root/example/python.json" &&
    pass "python3-ziwei charts as ziwei-cli does" || fail "python3-ziwei"
fi

installed=(ziwei-dev ziwei)
[ -z "$python_deb" ] || installed+=(python3-ziwei)
in_root apt-get purge -y -qq "${installed[@]}" >/dev/null 2>&1 && ! in_root test -e /usr/bin/ziwei-cli &&
  pass "purge" || fail "purge"

echo "chroot in $root; $failures failure(s)"
[ "$failures" -eq 0 ]
