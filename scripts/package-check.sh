#!/usr/bin/env bash
# Builds the Debian package and checks it as a user meets it: lintian without errors, the
# dependencies resolvable by apt on this machine, the desktop entry and the metainfo
# valid, then the package installed by dpkg into a clean root made here, the programs run
# from the installed paths (ondivar --version and the demo offscreen, from another
# folder), and the package purged again, leaving no file of its own behind.
#   scripts/package-check.sh                   # build-package/
#   ONDIVAR_PACKAGE_FOLDER=build scripts/package-check.sh
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --package

deb=$(scripts/package.sh | tail -n 1)
deb=$(realpath "$deb")
echo "== $deb"
dpkg-deb --field "$deb" Package Version Depends

echo "== lintian"
lintian --fail-on error "$deb"

echo "== dependencies (apt, simulated)"
apt-get install --simulate -qq "$deb" >/dev/null

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
root="$scratch/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/log"
touch "$root/var/lib/dpkg/status"

echo "== installed into a clean root by dpkg"
# The clean root holds no other package, so the dependencies are the host's (checked
# above); the programs are run from the root with the host's libraries.
if ! dpkg --root="$root" --force-depends --force-not-root -i "$deb" >"$scratch/dpkg.log" 2>&1; then
    cat "$scratch/dpkg.log" >&2
    exit 1
fi
installed=$(dpkg --root="$root" -L ondivar | sort)
grep -qx /usr/bin/ondivar <<<"$installed"
grep -qx /usr/share/ondivar/demo-drive.nmea <<<"$installed"

echo "== desktop entry and metainfo"
desktop-file-validate "$root/usr/share/applications/ondivar.desktop"
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml
for page in "$root"/usr/share/man/man1/*.1.gz; do
    MANWIDTH=80 man --warnings -l "$page" >/dev/null
done

echo "== the programs from the installed paths"
cd "$scratch"
version=$("$root/usr/bin/ondivar" --version)
echo "$version"
[[ $version == "ondivar "* ]]
"$root/usr/bin/ondivar-nmea" --version
"$root/usr/bin/ondivar-sim" --version
if [[ -x "$root/usr/bin/ondivar-cameras" ]]; then
    "$root/usr/bin/ondivar-cameras" --version
fi
# The demo drive and the pictures come from the root's share/ondivar, found beside the
# program: no ONDIVAR_DATA_DIR, and a source tree that is not the current folder.
env -u ONDIVAR_DATA_DIR -u DISPLAY -u WAYLAND_DISPLAY HOME="$scratch" QT_QPA_PLATFORM=offscreen \
    "$root/usr/bin/ondivar" --demo --seconds 3 --frames "$scratch/frames"
frames=$(find "$scratch/frames" -name 'frame-*.png' | wc -l)
echo "demo: $frames pictures"
[[ $frames -gt 0 ]]

echo "== purged"
dpkg --root="$root" --force-not-root --purge ondivar >/dev/null
left=$(find "$root" -mindepth 1 -not -path "$root/var*" -not -type d)
if [[ -n "$left" ]]; then
    echo "left behind: $left" >&2
    exit 1
fi
echo "== the package is good"
