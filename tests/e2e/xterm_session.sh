# The set-up the real-xterm stories share, sourced by xterm_keys.sh and
# xterm_mouse.sh after they have set `binary`, `tmux` (empty, or yes for tmux
# inside the xterm) and `rows`:
#  - skips (exit 77) when xterm, Xvfb or xdotool (or tmux) is not installed;
#  - `work`, a folder of its own, and the cleanup of everything started;
#  - `fail`, `waitFor`, and `shown`/`gone`, which read xterm's screen;
#  - `quitFromMainMenu OK-TEXT`: Esc and Enter from the main menu;
#  - `startXterm TITLE [XTERM OPTION...]`: an X display of its own and a
#    default xterm on it running the program, the pointer on its window and
#    the main menu shown. After the program (without tmux) the first two bytes
#    xterm sends are kept in $work/after.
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
# Waits up to 10 s for a shell condition (waitLong: 30 s).
waitFor() {
    for _ in $(seq 100); do eval "$1" && return 0; sleep 0.1; done
    return 1
}
waitLong() { for _ in $(seq 300); do eval "$1" && return 0; sleep 0.1; done; return 1; }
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
        if [ -n "$file" ] && [ "$(wc -l < "$file")" -ge "$rows" ]; then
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

# Esc in the main menu, Enter at the question: the program ends. In tmux
# that ends the session, tmux and the xterm, and the story with "ok: $1".
quitFromMainMenu() {
    key Escape
    waitFor 'shown "Press ENTER to Quit or ESC to continue..."' || fail "Esc did not ask whether to quit"
    key Return
    if [ -n "$tmux" ]; then
        waitFor '! kill -0 "$xterm_pid" 2>/dev/null' || fail "the program did not end after Esc, Enter"
        xterm_pid=
        echo "ok: $1"
        exit 0
    fi
    waitFor 'gone "Alt-(D)OS Shell"' || fail "the program did not end after Esc, Enter"
}

startXterm() {
    local title=$1
    shift
    # A display of our own; Xvfb writes its number when it is ready.
    exec 3> "$work/display"
    Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    exec 3>&-
    waitFor '[ -s "$work/display" ]' || fail "Xvfb did not start"
    export DISPLAY=:$(cat "$work/display")
    # A loaded machine has been seen to refuse the first clients: wait until
    # the display answers one.
    waitLong 'xdotool getdisplaygeometry >/dev/null 2>&1' || fail "display $DISPLAY does not answer"

    # A default xterm in UTF-8, with none of the user's resources, that prints
    # its screen on Ctrl-Shift-F12; the shell that Alt-D opens is /bin/sh.
    mkdir "$work/home" "$work/run"
    local run=(sh -c '"$0"; stty raw -echo; dd bs=1 count=2 2>/dev/null | od -An -tx1 | tr -d " \n" > "$1"' "$binary" "$work/after")
    # In tmux (its own server, no status line, Esc read at once) the program alone.
    if [ -n "$tmux" ]; then
        printf 'set -g status off\nset -sg escape-time 10\n' > "$work/tmux.conf"
        run=(tmux -S "$work/tmux.socket" -f "$work/tmux.conf" new-session "$binary")
    fi
    # A busy machine can take long to start xterm and load its font; an
    # xterm that ends before its window shows (it could not open the
    # display) is started again, twice at most.
    local attempt
    for attempt in 1 2 3; do
        (cd "$work/run" && HOME="$work/home" XENVIRONMENT=/dev/null XAPPLRESDIR=/nonexistent LC_ALL=C.UTF-8 \
            SHELL=/bin/sh ENV= exec xterm "$@" -xrm "XTerm*printFileImmediate: $work/screen" -xrm 'XTerm*printAttributes: 0' \
            -xrm 'XTerm*VT100.translations: #override Ctrl Shift <Key>F12: print-immediate()' \
            -fa 'DejaVu Sans Mono' -fs 10 -geometry "80x$rows+0+0" -title "$title" \
            -e "${run[@]}" 2>"$work/xterm.err") &
        xterm_pid=$!
        waitLong "xdotool search --name $title >/dev/null 2>&1 || ! kill -0 $xterm_pid 2>/dev/null"
        xdotool search --name "$title" >/dev/null 2>&1 && break
        kill -0 "$xterm_pid" 2>/dev/null && fail "no xterm window within 30 s: $(head -c 400 "$work/xterm.err")"
        wait "$xterm_pid" 2>/dev/null
        echo "xterm ended before its window showed (attempt $attempt): $(head -c 200 "$work/xterm.err")"
        sleep 1
    done
    xdotool search --name "$title" >/dev/null 2>&1 || fail "xterm ended three times before its window showed"
    window=$(xdotool search --name "$title" | head -1)
    # The pointer on the window gives it the keyboard (no window manager runs).
    eval "$(xdotool getwindowgeometry --shell "$window")"
    xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
    waitFor 'shown "Alt-(D)OS Shell"' || fail "the main menu did not show"
    sleep 0.3
}
