#!/usr/bin/env bash
# OHMWISE in a real, default xterm on a virtual X screen, used with the real
# mouse: the pointer is moved onto a cell and xdotool presses its buttons
# through the X server (xterm ignores events sent to a window directly).
#
#     tests/e2e/xterm_mouse.sh [--inside-tmux] [--rows 24] BINARY
#
# Checks, through the screen as xterm prints it:
#  - a click on the main menu's "F1- Scientific Calc" opens the calculator;
#  - with 30 typed, a click on "S- Sin" gives 500 milli (sin 30 degrees);
#  - the wheel turned down scrolls the result memory to result 2;
#  - a click on the hint's "ESC-Clr X reg" clears X;
#  - after the end xterm reports the mouse no more: a click in the window
#    sends nothing, the keys typed after it arrive alone.
# With --inside-tmux the program runs in tmux inside that xterm, which passes
# the mouse's reports on; with --rows 24 the xterm has 24 rows and the screen
# its first row left out, so every click lands one terminal row higher.
# Exit 77 (skipped) when xterm, Xvfb or xdotool (or tmux) is not installed.
set -uo pipefail
tmux= rows=25
while [ $# -gt 1 ]; do
    case "$1" in
        --inside-tmux) tmux=yes; shift ;;
        --rows) rows=$2; shift 2 ;;
        *) break ;;
    esac
done
binary=$(realpath "${1:?usage: xterm_mouse.sh [--inside-tmux] [--rows 24] BINARY}")
for tool in xterm Xvfb xdotool ${tmux:+tmux}; do
    command -v "$tool" >/dev/null 2>&1 || { echo "$tool is not installed (scripts/setup.sh installs it); skipped"; exit 77; }
done

work=$(mktemp -d)
xvfb= xterm_pid=
cleanup() {
    [ -n "$tmux" ] && tmux -S "$work/tmux.socket" kill-server 2>/dev/null
    [ -n "$xterm_pid" ] && kill "$xterm_pid" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*"; [ -f "$work/last-screen" ] && { echo "--- the screen:"; cat "$work/last-screen"; }; exit 1; }
waitFor() {
    for _ in $(seq 100); do eval "$1" && return 0; sleep 0.1; done
    return 1
}
# What xterm's screen shows now (Ctrl-Shift-F12 prints it, one line a row);
# fails when no whole print came within 2 s.
printed() {
    rm -f "$work"/screen*
    xdotool key ctrl+shift+F12
    for _ in $(seq 40); do
        local file
        file=$(ls "$work"/screen* 2>/dev/null | head -1)
        if [ -n "$file" ] && [ "$(wc -l < "$file")" -ge "$rows" ]; then
            cp "$file" "$work/last-screen"
            return 0
        fi
        sleep 0.05
    done
    return 1
}
shown() { printed && grep -qF -- "$1" "$work/last-screen"; }
key() { xdotool key --delay 60 "$@"; sleep 0.3; }

exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
exec 3>&-
waitFor '[ -s "$work/display" ]' || fail "Xvfb did not start"
export DISPLAY=:$(cat "$work/display")

mkdir "$work/home" "$work/run"
# After the program, the first two bytes xterm sends are kept in $work/after.
run=(sh -c '"$0"; stty raw -echo; dd bs=1 count=2 2>/dev/null | od -An -tx1 | tr -d " \n" > "$1"' "$binary" "$work/after")
if [ -n "$tmux" ]; then
    printf 'set -g status off\nset -sg escape-time 10\n' > "$work/tmux.conf"
    run=(tmux -S "$work/tmux.socket" -f "$work/tmux.conf" new-session "$binary")
fi
# No inner border, so that the cells tile the window exactly.
(cd "$work/run" && HOME="$work/home" XENVIRONMENT=/dev/null XAPPLRESDIR=/nonexistent LC_ALL=C.UTF-8 \
    SHELL=/bin/sh ENV= exec xterm -b 0 -xrm "XTerm*printFileImmediate: $work/screen" -xrm 'XTerm*printAttributes: 0' \
    -xrm 'XTerm*VT100.translations: #override Ctrl Shift <Key>F12: print-immediate()' \
    -fa 'DejaVu Sans Mono' -fs 10 -geometry "80x$rows+0+0" -title ohmwise-mouse \
    -e "${run[@]}" 2>"$work/xterm.err") &
xterm_pid=$!
# A busy machine can take long to start xterm and load its font.
waitLong() { for _ in $(seq 300); do eval "$1" && return 0; sleep 0.1; done; return 1; }
waitLong 'xdotool search --name ohmwise-mouse >/dev/null 2>&1' ||
    fail "no xterm window within 30 s: $(kill -0 "$xterm_pid" 2>/dev/null && echo running || echo ended) $(head -c 400 "$work/xterm.err" 2>/dev/null)"
window=$(xdotool search --name ohmwise-mouse | head -1)
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
waitFor 'shown "Alt-(D)OS Shell"' || fail "the main menu did not show"
sleep 0.3

# The pointer onto the middle of the screen's cell (row, column): on 24 rows
# the screen's row r is the terminal's row r - 1.
offset=$((25 - rows))
to() { xdotool mousemove $((X + ($2 - 1) * WIDTH / 80 + WIDTH / 160)) $((Y + ($1 - 1 - offset) * HEIGHT / rows + HEIGHT / (2 * rows))); }
click() { to "$1" "$2"; sleep 0.1; xdotool click 1; sleep 0.3; }

click 5 8  # "F1- Scientific Calc"
waitFor 'shown "ESC-Exit Calc"' || fail "a click on \"F1- Scientific Calc\" did not open the calculator"
echo "ok: a click on the menu line opened the calculator"

xdotool type --delay 60 30
sleep 0.3
click 5 27  # "S- Sin"
waitFor 'shown " 500║" && shown "mili"' || fail "a click on \"S- Sin\" did not give sin 30 = 500 milli"
echo "ok: a click on \"S- Sin\" gave sin 30 (500 milli)"

to 21 40
xdotool click 5  # the wheel down
waitFor 'shown "Degrees  ║ 2 "' || fail "the wheel did not scroll the result memory"
echo "ok: the wheel scrolled the result memory"

click 25 5  # "ESC-Clr X reg"
waitFor 'shown "ESC-Exit Calc"' || fail "a click on \"ESC-Clr X reg\" did not clear X"
echo "ok: a click on the hint's ESC cleared X"

key Escape
waitFor 'shown "F1- Scientific Calc"' || fail "Esc did not leave the calculator"
key Escape
waitFor 'shown "Press ENTER to Quit or ESC to continue..."' || fail "Esc did not ask whether to quit"
key Return
if [ -n "$tmux" ]; then
    waitFor '! kill -0 "$xterm_pid" 2>/dev/null' || fail "the program did not end after Esc, Enter"
    xterm_pid=
    echo "ok: every check passed in tmux inside xterm ($rows rows)"
    exit 0
fi
waitFor '! shown "Alt-(D)OS Shell"' || fail "the program did not end after Esc, Enter"

# After the end: a click sends no report, so the first bytes are the keys'.
click 10 10
key z z
waitFor '! kill -0 "$xterm_pid" 2>/dev/null' || fail "xterm did not end"
xterm_pid=
[ "$(cat "$work/after")" = 7a7a ] || fail "after the end xterm sent $(cat "$work/after") first, not the keys' 7a7a"
echo "ok: after the end a click sends nothing"
echo "ok: every check passed in xterm ($rows rows)"
