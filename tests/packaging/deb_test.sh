#!/usr/bin/env bash
# Builds the Debian packages of the build tree with cpack and checks them: the
# files each holds, the dependencies, and the desktop entry, AppStream
# metainfo, icon and man pages as installed.
#   deb_test.sh SOURCE_DIR BUILD_DIR VERSION CPACK
set -uo pipefail
source_dir=$1 build=$2 version=$3 cpack=$4
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" 2>&1 ||
  { cat "$tmp/cpack.log"; echo "FAIL: cpack" >&2; exit 1; }
arch=$(dpkg --print-architecture)
deb=$tmp/out/ziwei_${version}_$arch.deb
dev=$tmp/out/ziwei-dev_${version}_$arch.deb
for f in "$deb" "$dev"; do [ -f "$f" ] || { ls "$tmp/out" >&2; echo "FAIL: no $(basename "$f")" >&2; exit 1; }; done

contents() { dpkg-deb -c "$1" | awk '{ print $6 }' | sed 's|^\./|/|'; }
contents "$deb" >"$tmp/deb.list"
contents "$dev" >"$tmp/dev.list"

# Each line: the package list | an extended regular expression that one of its files matches.
while IFS='|' read -r list pattern; do
  grep -qE "^$pattern\$" "$tmp/$list.list" || fail "$list package lacks $pattern"
done <<'FILES'
deb|/usr/bin/ziwei
deb|/usr/bin/ziwei-cli
deb|/usr/share/man/man1/ziwei\.1\.gz
deb|/usr/share/man/man1/ziwei-cli\.1\.gz
deb|/usr/share/bash-completion/completions/ziwei-cli
deb|/usr/share/applications/ziwei\.desktop
deb|/usr/share/icons/hicolor/scalable/apps/ziwei\.svg
deb|/usr/share/metainfo/io\.github\.ziwei\.metainfo\.xml
deb|/usr/share/doc/ziwei/conventions\.md
deb|/usr/share/doc/ziwei/cli\.md
dev|/usr/include/ziwei/core/engine\.h
dev|/usr/include/ziwei/core/version\.h
dev|/usr/lib/([^/]+/)?libziwei\.a
dev|/usr/lib/([^/]+/)?cmake/ziwei/ziweiConfig\.cmake
dev|/usr/lib/([^/]+/)?cmake/ziwei/ziweiConfigVersion\.cmake
dev|/usr/lib/([^/]+/)?cmake/ziwei/ziweiTargets\.cmake
dev|/usr/lib/([^/]+/)?pkgconfig/ziwei\.pc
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

depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libstdc++6 libqt6widgets6 libqt6gui6 libqt6core6; do
  [[ $depends == *"$lib "* || $depends == *"$lib" || $depends == *"$lib,"* ]] || fail "Depends lacks $lib: $depends"
done
[[ $(dpkg-deb -f "$deb" Recommends) == *qt6-translations-l10n* ]] || fail "Recommends lacks qt6-translations-l10n"

root=$tmp/root
dpkg-deb -x "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/ziwei.desktop" || fail "desktop-file-validate"
icon=$(sed -n 's/^Icon=//p' "$root/usr/share/applications/ziwei.desktop")
[ -f "$root/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "the desktop entry's icon '$icon' is not installed"
python3 -c 'import sys, xml.dom.minidom; assert xml.dom.minidom.parse(sys.argv[1]).documentElement.tagName == "svg"' \
  "$root/usr/share/icons/hicolor/scalable/apps/ziwei.svg" || fail "the icon is not an SVG document"
metainfo=$root/usr/share/metainfo/io.github.ziwei.metainfo.xml
appstreamcli validate --no-net "$metainfo" >"$tmp/appstream.log" 2>&1 || { cat "$tmp/appstream.log"; fail "appstreamcli validate"; }
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo does not name release $version"

# The man pages come from the programs' own help.
zcat "$root/usr/share/man/man1/ziwei-cli.1.gz" >"$tmp/ziwei-cli.1"
for text in '^\.TH ZIWEI-CLI "1"' "ziwei-cli $version" '^\.SS "ziwei-cli chart"' 'target-hour HOUR' '^\.SH "SEE ALSO"' 'conventions\.md'; do
  grep -qE -- "$text" "$tmp/ziwei-cli.1" || fail "ziwei-cli.1 lacks $text"
done
zcat "$root/usr/share/man/man1/ziwei.1.gz" >"$tmp/ziwei.1"
for text in '^\.TH ZIWEI "1"' "ziwei $version" '紫微斗數' '^\.SH "SEE ALSO"'; do
  grep -qE -- "$text" "$tmp/ziwei.1" || fail "ziwei.1 lacks $text"
done

# The packaged programs run, and they are stripped.
"$root/usr/bin/ziwei-cli" --version | grep -qx "chart rules ver.2002.0002" || fail "packaged ziwei-cli --version"
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/ziwei" --version | grep -qx "ziwei $version" ||
  fail "packaged ziwei --version"
for program in ziwei ziwei-cli; do
  file "$root/usr/bin/$program" | grep -q ', stripped' || fail "$program is not stripped"
done

[ "$failures" -eq 0 ] || exit 1
echo "packages: $(basename "$deb") ($(stat -c %s "$deb") bytes), $(basename "$dev") ($(stat -c %s "$dev") bytes)"
echo "Depends: $depends"
