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
source "$(dirname "$0")/xterm_session.sh"
# No inner border, so that the cells tile the window exactly.
startXterm ohmwise-mouse -b 0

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
quitFromMainMenu "every check passed in tmux inside xterm ($rows rows)"

# After the end: a click sends no report, so the first bytes are the keys'.
click 10 10
key z z
waitFor '! kill -0 "$xterm_pid" 2>/dev/null' || fail "xterm did not end"
xterm_pid=
[ "$(cat "$work/after")" = 7a7a ] || fail "after the end xterm sent $(cat "$work/after") first, not the keys' 7a7a"
echo "ok: after the end a click sends nothing"
echo "ok: every check passed in xterm ($rows rows)"
