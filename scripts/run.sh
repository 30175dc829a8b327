#!/usr/bin/env bash
# Builds ziwei and opens its window (ziwei-cli is built beside it).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target ziwei ziwei-cli
exec ./build/ui/ziwei "$@"
