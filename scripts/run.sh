#!/usr/bin/env bash
# Builds Ondivar and shows the demo: the bundled drive through central London replayed
# through a pseudo-terminal as if a receiver were plugged in. In a window where there is
# a display; otherwise offscreen for half a minute, saving every picture as a PNG file.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -Wno-dev >/dev/null
ninja -C build ondivar ondivar-nmea >/dev/null
if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
    exec build/ondivar --demo --zoom 2
fi
frames=$(mktemp -d /tmp/ondivar-demo-XXXXXX)
echo "No display here: the demo runs offscreen for 30 seconds..."
build/ondivar --demo --offscreen --frames "$frames" --seconds 30 2>/dev/null
echo "Its pictures, one a second, are in $frames (frame-000000.png ...)."
echo
echo "The whole demo drive through ondivar-nmea:"
build/ondivar-nmea --summary data/demo-drive.nmea
