#!/usr/bin/env bash
# Builds the Debian packages of the build tree with cpack and checks them: the
# files each holds, the dependencies, and the desktop entry, AppStream
# metainfo, icon and man pages as installed.
# With the Python module built, python3-ziwei as well: its files and
# dependencies, and that it installs and imports.
#   deb_test.sh SOURCE_DIR BUILD_DIR VERSION CPACK HARDENED(ON|OFF) [SANITIZED(ON|OFF) [PYTHON(ON|OFF)]]
set -uo pipefail
source_dir=$1 build=$2 version=$3 cpack=$4 hardened=$5 sanitized=${6:-OFF} python=${7:-OFF}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" 2>&1 ||
  { cat "$tmp/cpack.log"; echo "FAIL: cpack" >&2; exit 1; }
arch=$(dpkg --print-architecture)
deb=$tmp/out/ziwei_${version}_$arch.deb
dev=$tmp/out/ziwei-dev_${version}_$arch.deb
packages=("$deb" "$dev")
python_deb=$tmp/out/python3-ziwei_${version}_$arch.deb
[ "$python" != ON ] || packages+=("$python_deb")
for f in "${packages[@]}"; do [ -f "$f" ] || { ls "$tmp/out" >&2; echo "FAIL: no $(basename "$f")" >&2; exit 1; }; done

contents() { dpkg-deb -c "$1" | awk '{ print $6 }' | sed 's|^\./|/|'; }
contents "$deb" >"$tmp/deb.list"
contents "$dev" >"$tmp/dev.list"

# Each line: the package list | an extended regular expression that one of its files matches.
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
while IFS='|' read -r list pattern; do
  pattern=${pattern//MULTIARCH/$multiarch}
  grep -qE "^$pattern\$" "$tmp/$list.list" || fail "$list package lacks $pattern"
done <<'FILES'
deb|/usr/bin/ziwei
deb|/usr/bin/ziwei-cli
deb|/usr/share/man/man1/ziwei\.1\.gz
deb|/usr/share/man/man1/ziwei-cli\.1\.gz
deb|/usr/share/bash-completion/completions/ziwei-cli
deb|/usr/share/applications/ziwei\.desktop
deb|/usr/share/ziwei/translations/ziwei_en\.qm
deb|/usr/share/ziwei/translations/ziwei_zh_CN\.qm
deb|/usr/share/icons/hicolor/scalable/apps/ziwei\.svg
deb|/usr/share/metainfo/io\.github\.ziwei\.metainfo\.xml
deb|/usr/share/doc/ziwei/conventions\.md
deb|/usr/share/doc/ziwei/cli\.md
deb|/usr/share/doc/ziwei/copyright
deb|/usr/share/doc/ziwei/changelog\.gz
dev|/usr/include/ziwei/ziwei\.h
dev|/usr/include/ziwei/order\.h
dev|/usr/lib/MULTIARCH/libziwei\.a
dev|/usr/lib/MULTIARCH/cmake/ziwei/ziweiConfig\.cmake
dev|/usr/lib/MULTIARCH/cmake/ziwei/ziweiConfigVersion\.cmake
dev|/usr/lib/MULTIARCH/cmake/ziwei/ziweiTargets\.cmake
dev|/usr/lib/MULTIARCH/pkgconfig/ziwei\.pc
dev|/usr/share/doc/ziwei-dev/copyright
dev|/usr/share/doc/ziwei-dev/changelog\.gz
FILES
# The JSON schemas kept in the repository, wherever under /usr/share they go.
for schema in "$source_dir"/schemas/*.json; do
  [ -e "$schema" ] || continue
  grep -qE "^/usr/share/.*/$(basename "$schema")\$" "$tmp/deb.list" || fail "the package lacks the schema $(basename "$schema")"
done
# The drawing plugin that ziwei-cli opens on demand is part of the programs,
# in a folder of its own; nothing else of /usr/include or /usr/lib is.
grep -qE '^/usr/lib/([^/]+/)?ziwei/ziwei-render\.so$' "$tmp/deb.list" || fail "the programs' package lacks the drawing plugin"
! grep -E '^/usr/(include|lib)/.*[^/]$' "$tmp/deb.list" | grep -qvE '^/usr/lib/([^/]+/)?ziwei/' || fail "the programs' package holds library files"
! grep -qE '^/usr/bin/' "$tmp/dev.list" || fail "the -dev package holds programs"
! grep -qE '^/usr/include/ziwei/.+/' "$tmp/dev.list" || fail "the -dev package holds internal headers"

# Whether the Depends field "$1" names package "$2" (alone or as the first of alternatives).
depends_on() { [[ ", $1," == *", $2 "* || ", $1," == *", $2,"* ]]; }
depends=$(dpkg-deb -f "$deb" Depends)
# The libraries, the gazetteer and OpenCC opened at run time, the zone files
# the programs read themselves, OpenCC's conversion data, and a CJK font
# without which every text shows as boxes.
for package in libc6 libstdc++6 libqt6widgets6 libqt6gui6 libqt6core6 libgeonames0 libopencc1.1 tzdata libopencc-data fonts-noto-cjk; do
  depends_on "$depends" "$package" || fail "Depends lacks $package: $depends"
done
[[ $(dpkg-deb -f "$deb" Recommends) == *qt6-translations-l10n* ]] || fail "Recommends lacks qt6-translations-l10n"
# ziwei-dev depends on the package of every library its pkg-config file links
# besides its own and the C library's.
dev_root=$tmp/dev-root
dpkg-deb -x "$dev" "$dev_root"
dev_depends=$(dpkg-deb -f "$dev" Depends)
for lib in $(sed -n 's/^Libs: //p' "$dev_root/usr/lib/$multiarch/pkgconfig/ziwei.pc" | grep -oE -- '-l[^ ]+' | cut -c3-); do
  case $lib in ziwei | dl | m | pthread | rt) continue ;; esac
  owner=$(dpkg -S "/usr/lib/$multiarch/lib$lib.so" 2>/dev/null | cut -d: -f1)
  [ -n "$owner" ] || { fail "no installed package holds lib$lib.so, which ziwei.pc links"; continue; }
  depends_on "$dev_depends" "$owner" || fail "ziwei-dev Depends lacks $owner (lib$lib.so): $dev_depends"
done
# The static library holds no debug information.
! objdump -h "$dev_root/usr/lib/$multiarch/libziwei.a" | grep -q '\.debug_info' || fail "libziwei.a holds debug information"

for package in "${packages[@]}"; do
  name=$(dpkg-deb -f "$package" Package)
  # No maintainer scripts: nothing is installed where ldconfig would look.
  dpkg-deb -e "$package" "$tmp/control-$name"
  for script in preinst postinst prerm postrm; do
    [ ! -e "$tmp/control-$name/$script" ] || fail "$name has a $script script"
  done
  # A maintainer that can be written to, and a description whose synopsis is
  # said once, followed by paragraphs of running text.
  [[ $(dpkg-deb -f "$package" Maintainer) =~ ^[^@]+\ \<[^@\ ]+@[a-z0-9.-]+\.[a-z]+\>$ ]] ||
    fail "$name: Maintainer $(dpkg-deb -f "$package" Maintainer)"
  [[ $(dpkg-deb -f "$package" Maintainer) != *@*.invalid* ]] || fail "$name: Maintainer at an .invalid address"
  description=$(dpkg-deb -f "$package" Description)
  synopsis=$(head -1 <<<"$description")
  body=$(tail -n +2 <<<"$description")
  [ -n "$body" ] || fail "$name has no long description"
  ! grep -qF -- "$synopsis" <<<"$body" || fail "$name repeats its synopsis in the description"
  ! grep -q '^  ' <<<"$body" || fail "$name's description has lines shown as fixed-width text"
  echo "$synopsis" >>"$tmp/synopses"
done
[ "$(sort -u "$tmp/synopses" | wc -l)" -eq "${#packages[@]}" ] || fail "packages share a synopsis: $(sort "$tmp/synopses" | uniq -d)"

root=$tmp/root
dpkg-deb -x "$deb" "$root"
# The copyright in the machine-readable format, the same in both packages, and
# the changelog's latest entry for this version.
head -1 "$root/usr/share/doc/ziwei/copyright" |
  grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' || fail "copyright is not DEP-5"
cmp -s "$root/usr/share/doc/ziwei/copyright" "$dev_root/usr/share/doc/ziwei-dev/copyright" || fail "copyright files differ"
zcat "$root/usr/share/doc/ziwei/changelog.gz" | head -1 | grep -q "^ziwei ($version) " ||
  fail "the changelog's latest entry is not $version: $(zcat "$root/usr/share/doc/ziwei/changelog.gz" | head -1)"
desktop-file-validate "$root/usr/share/applications/ziwei.desktop" || fail "desktop-file-validate"
icon=$(sed -n 's/^Icon=//p' "$root/usr/share/applications/ziwei.desktop")
[ -f "$root/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "the desktop entry's icon '$icon' is not installed"
python3 -c 'import sys, xml.dom.minidom; assert xml.dom.minidom.parse(sys.argv[1]).documentElement.tagName == "svg"' \
  "$root/usr/share/icons/hicolor/scalable/apps/ziwei.svg" || fail "the icon is not an SVG document"
metainfo=$root/usr/share/metainfo/io.github.ziwei.metainfo.xml
appstreamcli validate --no-net "$metainfo" >"$tmp/appstream.log" 2>&1 || { cat "$tmp/appstream.log"; fail "appstreamcli validate"; }
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo does not name release $version"

# The man pages come from the programs' own help: every subcommand, and every
# command within one, has its section; the version line alone makes the
# header. Both render without a warning in the C locale (where the Chinese
# characters have stand-ins) and in a UTF-8 one.
zcat "$root/usr/share/man/man1/ziwei-cli.1.gz" >"$tmp/ziwei-cli.1"
for text in '^\.TH ZIWEI-CLI "1"' "ziwei-cli $version" 'target-hour HOUR' '^\.SH "EXIT STATUS"' '^\.SH ENVIRONMENT' \
  'ZIWEI_DB' 'XDG_DATA_HOME' '^\.SH FILES' '^\.SH "SEE ALSO"' 'conventions\.md'; do
  grep -qE -- "$text" "$tmp/ziwei-cli.1" || fail "ziwei-cli.1 lacks $text"
done
cli=$root/usr/bin/ziwei-cli
while read -r key path words; do
  [ "$key" = commands ] || continue
  for sub in $words; do
    command=${path/#-/}
    command="${command//\// } $sub"
    grep -qxF ".SS \"ziwei-cli ${command# }\"" "$tmp/ziwei-cli.1" || fail "ziwei-cli.1 has no section for '${command# }'"
  done
done < <("$cli" --completion-words)
! grep -qE '^\.SS "ziwei-cli -"|chart rules ver\.' "$tmp/ziwei-cli.1" || fail "ziwei-cli.1 has a bogus section or version line"
zcat "$root/usr/share/man/man1/ziwei.1.gz" >"$tmp/ziwei.1"
for text in '^\.TH ZIWEI "1"' "ziwei $version" '\\\[u7D2B\]' '^\.SH "EXIT STATUS"' '^\.SH ENVIRONMENT' '^\.SH "SEE ALSO"'; do
  grep -qE -- "$text" "$tmp/ziwei.1" || fail "ziwei.1 lacks $text"
done
for page in ziwei ziwei-cli; do
  for locale in C C.UTF-8; do
    warnings=$(env -u LC_ALL -u LANGUAGE LANG=$locale MANWIDTH=80 man --warnings -l "$tmp/$page.1" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man $page in the $locale locale warns: $(head -3 <<<"$warnings")"
  done
  env -u LC_ALL LANG=C.UTF-8 MANWIDTH=80 man -l "$tmp/$page.1" 2>/dev/null | grep -q '紫微斗數\|早子' ||
    fail "man $page in a UTF-8 locale lacks its Chinese characters"
done

# The packaged programs run, and they are stripped.
"$root/usr/bin/ziwei-cli" --version | grep -qx "chart rules ver.2002.0002" || fail "packaged ziwei-cli --version"
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/ziwei" --version | grep -qx "ziwei $version" ||
  fail "packaged ziwei --version"
# The programs and the plugin are stripped and built with Debian's hardening:
# position-independent, read-only relocations bound at start-up, and in a
# hardened build fortified calls and a stack protector.
for binary in usr/bin/ziwei usr/bin/ziwei-cli "usr/lib/$multiarch/ziwei/ziwei-render.so"; do
  file "$root/$binary" | grep -q ', stripped' || fail "$binary is not stripped"
  # A sanitizer build links without Debian's flags, so only a plain build is checked for them.
  if [ "$sanitized" != ON ]; then
    readelf -lW "$root/$binary" | grep -q GNU_RELRO || fail "$binary has no read-only relocations"
    readelf -dW "$root/$binary" | grep -qE 'BIND_NOW|FLAGS.*\bNOW\b' || fail "$binary does not bind at start-up"
  fi
  if [ "$hardened" = ON ]; then
    readelf -sW --dyn-syms "$root/$binary" | grep -q '__stack_chk_fail' || fail "$binary has no stack protector"
  fi
done
for program in ziwei ziwei-cli; do
  readelf -hW "$root/usr/bin/$program" | grep -q 'DYN (' || fail "$program is not position-independent"
  if [ "$hardened" = ON ]; then
    readelf -sW --dyn-syms "$root/usr/bin/$program" | grep -qE '__[a-z_]+_chk' || fail "$program has no fortified calls"
  fi
done

# python3-ziwei: the package of the module for the system's python3, which
# installs with what it depends on and imports from where it is installed.
if [ "$python" = ON ]; then
  contents "$python_deb" >"$tmp/python.list"
  for pattern in '/usr/lib/python3/dist-packages/ziwei/__init__\.py' \
    '/usr/lib/python3/dist-packages/ziwei/_ziwei\.cpython-[0-9]+-[a-z0-9_-]+\.so' \
    '/usr/share/doc/python3-ziwei/(copyright|changelog\.gz|python\.md|scale\.md)'; do
    grep -qE "^$pattern\$" "$tmp/python.list" || fail "python3-ziwei lacks $pattern"
  done
  ! grep -qE '^/usr/(bin|include)/' "$tmp/python.list" || fail "python3-ziwei holds programs or headers"
  python_depends=$(dpkg-deb -f "$python_deb" Depends)
  for package in python3 python3-numpy python3-pandas libc6 libstdc++6 libgeonames0 tzdata libopencc-data; do
    depends_on "$python_depends" "$package" || fail "python3-ziwei Depends lacks $package: $python_depends"
  done
  # Installing it resolves on this system (simulated: the system is left as it is).
  apt-get install -s --no-install-recommends "$python_deb" >"$tmp/apt.log" 2>&1 &&
    grep -q '^Inst python3-ziwei ' "$tmp/apt.log" || { cat "$tmp/apt.log"; fail "python3-ziwei does not install"; }
  python_root=$tmp/python-root
  dpkg-deb -x "$python_deb" "$python_root"
  file "$python_root"/usr/lib/python3/dist-packages/ziwei/_ziwei*.so | grep -q ', stripped' || fail "the module is not stripped"
  imported=$(cd "$tmp" && env -u PYTHONPATH PYTHONPATH="$python_root/usr/lib/python3/dist-packages" /usr/bin/python3 -c '
import ziwei
print(ziwei.__file__)
print(ziwei.chart(birth="1984-2-2", hour="辰", gender="female").to_json())' 2>&1) || fail "python3-ziwei does not import: $imported"
  [[ $(head -1 <<<"$imported") == "$python_root"/* ]] || fail "ziwei was imported from $(head -1 <<<"$imported")"
  [ "$(tail -1 <<<"$imported")" = "$("$root/usr/bin/ziwei-cli" chart --birth 1984-2-2 --hour 辰 --gender female --format json)" ] ||
    fail "the packaged module's chart differs from the packaged ziwei-cli's"
fi

[ "$failures" -eq 0 ] || exit 1
echo "packages: $(basename "$deb") ($(stat -c %s "$deb") bytes), $(basename "$dev") ($(stat -c %s "$dev") bytes)"
echo "Depends: $depends"
[ "$python" != ON ] || echo "python3-ziwei: $(basename "$python_deb") ($(stat -c %s "$python_deb") bytes), Depends: $python_depends"
