#!/usr/bin/env bash
# The interval log from the command line: `ondivar-nmea --log` on a drive of one million
# sentences into each format (one record a second, every record written to the file by
# its own write call as it is due, as the program does), beside gpsbabel turning the
# same NMEA file into GPX. Reports records per second; the goal is at least five times
# gpsbabel's rate.
#   bench/log_bench.sh [BUILD_DIR]     (default build-release, built here)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-release}
if [[ $build == build-release ]]; then
    scripts/install-deps.sh --bench
    cmake -S . -B build-release -G Ninja -Wno-dev -DCMAKE_BUILD_TYPE=Release >/dev/null
    ninja -C build-release ondivar-nmea ondivar-sim
fi
command -v gpsbabel >/dev/null || { echo "gpsbabel is missing (Debian package gpsbabel)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stream=$work/drive.nmea
"$build/ondivar-sim" --epochs 166667 -o "$stream"
sentences=$(grep -c '^\$' "$stream")
echo "== $sentences sentences ($(du -h "$stream" | cut -f1)), best of 3 runs"

# "WALL CPU" seconds of the run with the least processor time (user and system) of
# three runs of "$@", each starting from no output file. The processor time is what the
# comparison uses: it does not depend on what else the machine is doing.
best_seconds() {
    local output=$1
    shift
    local best=""
    for _ in 1 2 3; do
        rm -f "$output"
        /usr/bin/time -o "$work/times" -f "%e %U %S" "$@" >/dev/null 2>&1
        local times
        times=$(tail -1 "$work/times")
        best=$(echo "$times ${best:-1e9 1e9}" |
            awk '{cpu = $2 + $3; if (cpu < $5) print $1, cpu; else print $4, $5}')
    done
    echo "$best"
}

report() {  # name records "wall cpu"
    echo "$3" | awk -v n="$1" -v r="$2" '{
        printf "%-28s %7d records %7.2f s wall %7.2f s cpu %9.0f records/cpu-s\n",
            n, r, $1, $2, r / $2 }'
}

babel_out=$work/babel.gpx
babel_times=$(best_seconds "$babel_out" gpsbabel -i nmea -f "$stream" -o gpx -F "$babel_out")
babel_records=$(grep -c '<trkpt' "$babel_out")
report "gpsbabel -i nmea -o gpx" "$babel_records" "$babel_times"
babel_rate=$(echo "$babel_times" | awk -v r="$babel_records" '{ print r / $2 }')

for format in csv kml gpx; do
    out=$work/log.$format
    times=$(best_seconds "$out" "$build/ondivar-nmea" --summary --log "$out" \
        --set UpdateInterval=1 --set MovementTolerance=0 --set Position_DEC=1 \
        --set Elevation=1 "$stream")
    case $format in
        csv) records=$(($(wc -l <"$out") - 1)) ;;
        kml) records=$(grep -c '<Placemark>' "$out") ;;
        gpx) records=$(grep -c '<wpt ' "$out") ;;
    esac
    report "ondivar-nmea --log $format" "$records" "$times"
    echo "$times" | awk -v r="$records" -v b="$babel_rate" '{
        x = (r / $2) / b
        printf "%-28s %.1fx gpsbabel%s\n", "", x, (x >= 5 ? "" : "  (below the goal of 5x)") }'
done
