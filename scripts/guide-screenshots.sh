#!/usr/bin/env bash
# Makes the screenshots of the user guide (resources/help/img/en/ and img/ru/) with the workbench
# itself: runs the guide's picture scenes (tests/ui/guide_pictures.cpp) on a virtual X display,
# once with the English and once with the Russian interface, and writes every picture as an
# 8-bit palette PNG. Look at each picture before committing it.
#
# Usage: scripts/guide-screenshots.sh [build folder]   (default: build; the ui_guide_pictures
# target is built there first)
# Needs xvfb-run (package xvfb) and the fonts of scripts/setup.sh.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
jobs="${TG_JOBS:-2}"

if ! command -v xvfb-run >/dev/null; then
    echo "xvfb-run is missing: apt-get install xvfb xauth" >&2
    exit 1
fi
cmake --build "$build" -j"$jobs" --target ui_guide_pictures

out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
# The xcb platform on the virtual screen draws as the desktop does; the scenes grab each window
# themselves, so no window manager is needed.
TG_GUIDE_PICTURES="$out" QT_QPA_PLATFORM=xcb LANG=C.UTF-8 \
    xvfb-run -a -s "-screen 0 1280x800x24" "$build/tests/ui/ui_guide_pictures"

for language in en ru; do
    mkdir -p "$root/resources/help/img/$language"
    cp "$out/$language"/*.png "$root/resources/help/img/$language/"
    for picture in "$out/$language"/*.png; do
        echo "$(basename "$picture") -> resources/help/img/$language/"
    done
done
