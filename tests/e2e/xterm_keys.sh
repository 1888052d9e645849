#!/usr/bin/env bash
# OHMWISE in a real, default xterm (Alt sent as Meta, which without asking
# would make "é" an Alt key) on a virtual X screen, typed at with real key
# presses: the pointer is moved onto the window and xdotool sends the keys
# through the X server (xterm ignores events sent to a window directly).
#
#     tests/e2e/xterm_keys.sh [--inside-tmux] BINARY [SCREENSHOT.png]
#
# Checks, through the files the program writes and the screen as xterm
# prints it:
#  - Alt-D opens the command interpreter (a command typed in it runs);
#  - Alt-F1 changes the text colour (Alt-F3 saves it: OHMWISE.CLR holds 8);
#  - "é" typed as an F8 description is byte 82 (hex) in the .FRM file, and F7
#    shows it as "é" again;
#  - after the end xterm's Meta sends Alt-D as "ä" again, as it did before.
# With --inside-tmux the program runs in tmux inside that xterm, which keeps
# the program's request that Alt send Esc from reaching xterm: xterm sends
# Alt-D as "ä", Alt-C as "ã" and Alt-P as "ð", and the checks are that these
# still open the command interpreter, switch the calculator's logic mode and
# the solver's printer, while "é" typed as a description stays "é".
# Exit 77 (skipped) when xterm, Xvfb or xdotool (or tmux) is not installed.
set -uo pipefail
tmux=
if [ "${1:-}" = --inside-tmux ]; then tmux=yes; shift; fi
binary=$(realpath "${1:?usage: xterm_keys.sh [--inside-tmux] BINARY [SCREENSHOT.png]}")
screenshot=${2:-}
rows=25
source "$(dirname "$0")/xterm_session.sh"
startXterm ohmwise-keys

# Alt-D: the command interpreter; a command typed there runs in the directory.
key alt+d
waitFor "shown \"Enter 'EXIT' to return to OHMWISE\"" || fail "Alt-D did not open the command interpreter"
sleep 0.3
xdotool type --delay 40 'touch ALT-D-RAN; exit'
key Return
waitFor '[ -e "$work/run/ALT-D-RAN" ]' || fail "the command typed after Alt-D did not run"
echo "ok: Alt-D opened the command interpreter"

# Alt-F1 (text colour 7 becomes 8), then Alt-F3 saves the pair.
sleep 0.5
key alt+F1
key alt+F3
colours() { od -An -tx1 "$work/run/OHMWISE.CLR" 2>/dev/null | tr -d ' \n'; }
waitFor '[ "$(colours)" = 08000000 ]' || fail "OHMWISE.CLR holds '$(colours)', not text colour 8 on 0"
echo "ok: Alt-F1 changed the text colour (saved as 8 on 0)"

if [ -n "$tmux" ]; then
    # Alt-C as "ã" (which code page 437 lacks) in the calculator.
    key F1
    waitFor 'shown "Logic Mode : Algebraic"' || fail "F1 did not open the calculator"
    key alt+c
    waitFor 'shown "Logic Mode : RPN"' || fail "Alt-C did not switch the calculator to RPN"
    echo "ok: Alt-C switched the calculator's logic mode"
    key Escape
    waitFor 'shown "F1- Scientific Calc"' || fail "Esc did not leave the calculator"
fi

# The formula solver: X, then F8 with the description "é" into T1.FRM.
key F2
waitFor 'shown "F8- Save Formula"' || fail "F2 did not open the formula solver"
if [ -n "$tmux" ]; then
    key alt+p  # "ð"
    waitFor 'shown "Printer ON"' || fail "Alt-P did not switch the printer on"
    echo "ok: Alt-P switched the solver's printer on"
fi
key x F8
waitFor 'shown "Enter formula description : "' || fail "F8 did not ask for a description"
key eacute
key Return
waitFor 'shown "Enter Filename to save as : "' || fail "no file name prompt after the description"
xdotool type --delay 40 T1
key Return
waitFor '[ -s "$work/run/T1.FRM" ]' || fail "F8 wrote no T1.FRM"
sleep 0.3
bytes=$(od -An -tx1 "$work/run/T1.FRM" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//')
[ "$bytes" = "82 0d 0a 58 0d 0a 0d 0a" ] || fail "T1.FRM holds $bytes, not 82 0d 0a 58 0d 0a 0d 0a"
echo "ok: \"é\" typed as the description is byte 82 in T1.FRM ($bytes)"

# F7 loads it again and shows the description.
key F7
waitFor 'shown "Enter filename to load : "' || fail "F7 did not ask for a file name"
xdotool type --delay 40 T1
key Return
waitFor 'shown "é -Press space to continue.."' || fail "F7 did not show \"é\" as the description"
echo "ok: F7 shows the description as \"é\" again"
if [ -n "$screenshot" ] && command -v import >/dev/null 2>&1; then
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" "$screenshot" && echo "screenshot: $screenshot"
fi

# Leave: space, Esc from the solver, Esc and Enter in the menu. Each Esc
# waits for what it shows before the next key: an Esc that reaches the
# program together with the key after it (a busy machine can join two key
# presses 60 ms apart into one read) is Alt with that key.
key space Escape
waitFor 'shown "F1- Scientific Calc"' || fail "Esc did not leave the formula solver"
quitFromMainMenu "every check passed in tmux inside xterm"

# Back in the shell, xterm's Meta is as it was: Alt-D is "ä" again.
key alt+d
waitFor '! kill -0 "$xterm_pid" 2>/dev/null' || fail "xterm did not end"
xterm_pid=
[ "$(cat "$work/after")" = c3a4 ] || fail "after the end Alt-D sends $(cat "$work/after"), not xterm's own c3a4"
echo "ok: xterm's Meta is back as it was after the end (Alt-D sends c3 a4)"
echo "ok: every check passed in xterm"
