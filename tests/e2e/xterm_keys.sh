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
# Waits up to 10 s for a shell condition.
waitFor() {
    for _ in $(seq 100); do eval "$1" && return 0; sleep 0.1; done
    return 1
}
# What xterm's screen shows now: Ctrl-Shift-F12 (which no screen of the
# program reads) makes xterm print its screen to a file of its own, one line
# per row. `shown TEXT` succeeds when the screen shows TEXT, `gone TEXT` when
# it does not; both fail when xterm printed no whole screen within 2 s (a
# busy machine), so that a late or half-written print never counts as an
# answer either way.
printed() {
    rm -f "$work"/screen*
    xdotool key ctrl+shift+F12
    for _ in $(seq 40); do
        local file
        file=$(ls "$work"/screen* 2>/dev/null | head -1)
        if [ -n "$file" ] && [ "$(wc -l < "$file")" -ge 25 ]; then
            cp "$file" "$work/last-screen"
            return 0
        fi
        sleep 0.05
    done
    return 1
}
shown() { printed && grep -qF -- "$1" "$work/last-screen"; }
gone() { printed && ! grep -qF -- "$1" "$work/last-screen"; }
key() { xdotool key --delay 60 "$@"; sleep 0.3; }

# A display of our own; Xvfb writes its number when it is ready.
exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
exec 3>&-
waitFor '[ -s "$work/display" ]' || fail "Xvfb did not start"
export DISPLAY=:$(cat "$work/display")

# A default xterm in UTF-8, with none of the user's resources, that prints
# its screen on Ctrl-Shift-F12; the shell that Alt-D opens is /bin/sh.
mkdir "$work/home" "$work/run"
# After the program, what xterm sends for Alt-D is kept in $work/after. In
# tmux (its own server, no status line, Esc read at once) the program alone.
run=(sh -c '"$0"; stty raw -echo; dd bs=1 count=2 2>/dev/null | od -An -tx1 | tr -d " \n" > "$1"' "$binary" "$work/after")
if [ -n "$tmux" ]; then
    printf 'set -g status off\nset -sg escape-time 10\n' > "$work/tmux.conf"
    run=(tmux -S "$work/tmux.socket" -f "$work/tmux.conf" new-session "$binary")
fi
(cd "$work/run" && HOME="$work/home" XENVIRONMENT=/dev/null XAPPLRESDIR=/nonexistent LC_ALL=C.UTF-8 \
    SHELL=/bin/sh ENV= exec xterm -xrm "XTerm*printFileImmediate: $work/screen" -xrm 'XTerm*printAttributes: 0' \
    -xrm 'XTerm*VT100.translations: #override Ctrl Shift <Key>F12: print-immediate()' \
    -fa 'DejaVu Sans Mono' -fs 10 -geometry 80x25+0+0 -title ohmwise-keys \
    -e "${run[@]}" 2>"$work/xterm.err") &
xterm_pid=$!
# A busy machine can take long to start xterm and load its font.
waitLong() { for _ in $(seq 300); do eval "$1" && return 0; sleep 0.1; done; return 1; }
waitLong 'xdotool search --name ohmwise-keys >/dev/null 2>&1' ||
    fail "no xterm window within 30 s: $(kill -0 "$xterm_pid" 2>/dev/null && echo running || echo ended) $(head -c 400 "$work/xterm.err" 2>/dev/null)"
window=$(xdotool search --name ohmwise-keys | head -1)
# The pointer on the window gives it the keyboard (no window manager runs).
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
waitFor 'shown "Alt-(D)OS Shell"' || fail "the main menu did not show"
sleep 0.3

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
key Escape
waitFor 'shown "Press ENTER to Quit or ESC to continue..."' || fail "Esc did not ask whether to quit"
key Return
if [ -n "$tmux" ]; then
    # The program's end ends the session, tmux and the xterm.
    waitFor '! kill -0 "$xterm_pid" 2>/dev/null' || fail "the program did not end after Esc, Enter"
    xterm_pid=
    echo "ok: every check passed in tmux inside xterm"
    exit 0
fi
waitFor 'gone "Alt-(D)OS Shell"' || fail "the program did not end after Esc, Enter"

# Back in the shell, xterm's Meta is as it was: Alt-D is "ä" again.
key alt+d
waitFor '! kill -0 "$xterm_pid" 2>/dev/null' || fail "xterm did not end"
xterm_pid=
[ "$(cat "$work/after")" = c3a4 ] || fail "after the end Alt-D sends $(cat "$work/after"), not xterm's own c3a4"
echo "ok: xterm's Meta is back as it was after the end (Alt-D sends c3 a4)"
echo "ok: every check passed in xterm"
