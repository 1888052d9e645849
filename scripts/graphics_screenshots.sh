#!/usr/bin/env bash
# Screenshots of the results graph and the Argand diagram as pixels: OHMWISE
# in xterm started as a VT340 (which draws sixel images) on a virtual X
# screen. Needs the Debian packages xvfb, xterm, xdotool and imagemagick.
#
#     scripts/graphics_screenshots.sh [BINARY] [OUTPUT_DIRECTORY]
#
# Writes graph.png (x*x over 0..4), values.png (after V) and argand.png (3 + j4).
set -euo pipefail
binary=$(realpath "${1:-build/ohmwise}")
out=$(realpath -m "${2:-screenshots}")
mkdir -p "$out"
work=$(mktemp -d)
display=:$((90 + RANDOM % 100))

Xvfb "$display" -screen 0 800x600x24 >/dev/null 2>&1 &
xvfb=$!
xterm_pid=
cleanup() {
    [ -n "$xterm_pid" ] && kill "$xterm_pid" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
export DISPLAY=$display
sleep 1

(cd "$work" && exec xterm -ti vt340 -geometry 80x25+0+0 -fa 'DejaVu Sans Mono' -fs 9 -title ohmwise-shot -e "$binary") &
xterm_pid=$!
sleep 1.5
window=$(xdotool search --name ohmwise-shot | head -1)
xdotool windowfocus "$window" 2>/dev/null || true
key() { xdotool key "$@" 2>/dev/null; sleep 0.4; }
typed() { xdotool type "$1" 2>/dev/null; sleep 0.3; }
shot() { import -window root -crop 660x400+0+0 "$out/$1"; }

key F2; typed 'x*x'; key F2
typed 0; key Return; typed 4; key Return; typed 1; key Return
sleep 1.5; key space
key F10; sleep 1; shot graph.png
key v; shot values.png
key space; key space; key Escape; key Escape
key F3; typed r1; typed 3; key Return; typed 4; key Return
typed a; sleep 1; shot argand.png
key space
echo "screenshots in $out"
