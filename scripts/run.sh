#!/usr/bin/env bash
# Builds ziwei and runs its main job.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"
# Until the window exists: a natal chart from the command line.
exec ./build/cli/ziwei-cli chart --birth 1984-2-2 --hour 08:30 --gender female "$@"
