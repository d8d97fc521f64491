#!/usr/bin/env bash
# ondivar-cameras on a generated extract of one million nodes with 65,000 cameras (about
# the whole world's tagged cameras), beside `osmium tags-filter` selecting the same
# objects from the same PBF file: the wall time and the peak memory of each process.
# The goal: within twice osmium's time and under 200 MiB.
#   bench/cameras_osm.sh [BUILD_FOLDER]    (default build-release)
set -euo pipefail
cd "$(dirname "$0")/.."
folder=${1:-build-release}
if [[ ! -x "$folder/ondivar-cameras" ]]; then
    cmake -S . -B "$folder" -G Ninja -Wno-dev -DCMAKE_BUILD_TYPE=Release >/dev/null
    ninja -C "$folder" ondivar-cameras
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
python3 bench/make_camera_extract.py "$scratch/extract.osm" 1000000 65000
osmium cat "$scratch/extract.osm" -o "$scratch/extract.osm.pbf"
echo "== $(du -h "$scratch/extract.osm.pbf" | cut -f1) PBF, $(du -h "$scratch/extract.osm" | cut -f1) XML"

measure() {  # legend, command...
    local legend=$1
    shift
    local best=""
    for _ in 1 2 3; do
        /usr/bin/time -f "%e %M" -o "$scratch/time" "$@" >/dev/null 2>&1
        read -r seconds kib <"$scratch/time"
        if [[ -z $best ]] || awk "BEGIN { exit !($seconds < ${best%% *}) }"; then
            best="$seconds $kib"
        fi
    done
    read -r seconds kib <<<"$best"
    printf '%-40s %6.2f s  %6d MiB peak\n' "$legend" "$seconds" $((kib / 1024))
}

measure "ondivar-cameras (PBF)" "$folder/ondivar-cameras" "$scratch/extract.osm.pbf" "$scratch/out.csv"
measure "osmium tags-filter (PBF)" osmium tags-filter --overwrite -o "$scratch/filtered.osm.pbf" \
    "$scratch/extract.osm.pbf" n/highway=speed_camera r/type=enforcement
measure "ondivar-cameras (XML)" "$folder/ondivar-cameras" "$scratch/extract.osm" "$scratch/out.csv"
echo "cameras written: $(($(wc -l <"$scratch/out.csv") - 1))"
