#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing ziwei need,
# and nothing when they are all there already. Runs as root or through sudo.
set -euo pipefail

packages=(
  g++ cmake ninja-build ccache pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev rapidjson-dev libcli11-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev
  qt6-svg-dev qt6-translations-l10n
  fonts-noto-cjk fonts-dejavu-core
  chromium
  clang libclang-rt-14-dev clang-format
  libabsl-dev liberfa-dev tzdata libgeonames-dev
  libsqlitecpp-dev libsqlite3-dev
  help2man man-db appstream desktop-file-utils python3-jsonschema dpkg-dev file
  poppler-utils parallel
  libopencc-dev opencc qt6-l10n-tools qt6-tools-dev
  python3-dev pybind11-dev python3-pybind11 python3-numpy python3-pandas python3-pytest
  python3-dask python3-distributed
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
