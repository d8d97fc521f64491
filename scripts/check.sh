#!/usr/bin/env bash
# The quick check while working: the layer order, then the plain build and its tests,
# incremental in build/ (with the compiler cache, a touched file costs its own compile
# and the links). `make test` adds the format check, the sanitizers and the fuzz targets.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

scripts/install-deps.sh
echo "== layers"
scripts/check-layers.py
echo "== plain build and tests"
cmake -S . -B build -G Ninja -Wno-dev >/dev/null
ninja -C build -j "$jobs"
ctest --test-dir build -j "$jobs" --output-on-failure
