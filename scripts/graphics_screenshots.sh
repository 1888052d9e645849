#!/usr/bin/env bash
# Screenshots of the results graph and the Argand diagram in a real terminal
# on a virtual X screen, each checked against the pixels the program draws in
# memory (build/tests/screens/picture_check):
#
#     scripts/graphics_screenshots.sh [TERMINAL] [BINARY] [OUTPUT_DIRECTORY]
#
# TERMINAL is one of
#   xterm   xterm started as a VT340 (sixel images; the default)
#   kitty   kitty (its own image protocol; software OpenGL)
#   mlterm  mlterm (sixel images)
#   tmux    tmux in a plain xterm, which takes no images: braille symbols,
#           checked cell by cell from the text tmux holds
# Needs the Debian packages xvfb, xdotool, imagemagick, fonts-dejavu-core and
# the terminal's own (xterm, kitty and libgl1-mesa-dri, mlterm, tmux).
#
# Writes TERMINAL-graph.png (x*x over 0..4), TERMINAL-keys.png (after keys
# that move both indicators, which send only what changed),
# TERMINAL-values.png (after V) and TERMINAL-argand.png (3 + j4), and prints
# what each check found; the
# terminals show their own text in pure green, so that the check tells it
# from the image's white. Exits 1 when a picture differs from the canvas.
set -euo pipefail
terminal=${1:-xterm}
binary=$(realpath "${2:-build/ohmwise}")
out=$(realpath -m "${3:-screenshots}")
check=$(realpath "$(dirname "$binary")/tests/screens/picture_check")
mkdir -p "$out"
work=$(mktemp -d)
display=:$((90 + RANDOM % 100))
green='#00ff00'

Xvfb "$display" -screen 0 1280x800x24 >/dev/null 2>&1 &
xvfb=$!
term_pid=
cleanup() {
    [ "$terminal" = tmux ] && tmux -L ohmwise-shot kill-server 2>/dev/null
    [ -n "$term_pid" ] && kill "$term_pid" 2>/dev/null
    kill "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
export DISPLAY=$display
sleep 1

xterm_options=(-geometry 80x25+0+0 -fa 'DejaVu Sans Mono' -fs 9 -fg "$green" -bg black -xrm "XTerm*color15: $green"
               -title ohmwise-shot)
case "$terminal" in
    xterm)
        (cd "$work" && exec xterm -ti vt340 "${xterm_options[@]}" -e "$binary") & ;;
    kitty)
        (cd "$work" && LIBGL_ALWAYS_SOFTWARE=1 exec kitty --config NONE -o font_family='DejaVu Sans Mono' -o font_size=9 \
            -o remember_window_size=no -o initial_window_width=80c -o initial_window_height=25c \
            -o window_padding_width=0 -o placement_strategy=top-left -o cursor_blink_interval=0 \
            -o foreground="$green" -o background=black -o color15="$green" -T ohmwise-shot "$binary") & ;;
    mlterm)
        mkdir -p "$work/home/.mlterm"
        echo "hl_white=$green" >"$work/home/.mlterm/color"
        (cd "$work" && HOME=$work/home exec mlterm --sb=false -g 80x25+0+0 --fg "$green" --bg black -T ohmwise-shot \
            -e "$binary") & ;;
    tmux)
        printf 'set -sg escape-time 10\nset -g status off\n' >"$work/tmux.conf"
        (cd "$work" && exec xterm "${xterm_options[@]}" -e tmux -L ohmwise-shot -f "$work/tmux.conf" \
            new-session -s shot -x 80 -y 25 "$binary") & ;;
    *) echo "unknown terminal '$terminal': xterm, kitty, mlterm or tmux" >&2; exit 2 ;;
esac
term_pid=$!
sleep 3
window=$(xdotool search --name ohmwise-shot | head -1)
xdotool windowfocus "$window" 2>/dev/null || true
key() { xdotool key "$@" 2>/dev/null; sleep 0.5; }
typed() { xdotool type "$1" 2>/dev/null; sleep 0.3; }
shot() {
    eval "$(xdotool getwindowgeometry --shell "$window")"
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$out/$terminal-$1.png"
}
status=0
verify() {  # example, screenshot name
    echo "$terminal $1 ($out/$terminal-$2.png):"
    if [ "$terminal" = tmux ]; then
        tmux -L ohmwise-shot capture-pane -p -t shot >"$work/pane.txt"
        "$check" "$1" braille "$work/pane.txt" || status=1
    else
        convert "$out/$terminal-$2.png" "$work/shot.ppm"
        "$check" "$1" image "$work/shot.ppm" || status=1
    fi
}

key F2; typed 'x*x'; key F2
typed 0; key Return; typed 4; key Return; typed 1; key Return
sleep 1.5; key space
key F10; sleep 1.5; shot graph; verify graph graph
key Prior; key Prior; key Down; key Home; key Home; key Home; key Left; key End
sleep 1; shot keys; verify graph-keys keys
key v; shot values
key space; key space; key Escape; key Escape
key F3; typed r1; typed 3; key Return; typed 4; key Return
typed a; sleep 1.5; shot argand; verify argand argand
key space
echo "screenshots in $out"
exit $status
