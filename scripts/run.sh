#!/usr/bin/env bash
# Builds Ondivar and shows the demo: the bundled drive through central London read by
# the program's NMEA reader, and the journey's last figures.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -Wno-dev >/dev/null
ninja -C build ondivar-nmea >/dev/null
echo "Demo drive: data/demo-drive.nmea through ondivar-nmea"
build/ondivar-nmea --summary data/demo-drive.nmea
