# Sourced by the mab and shell_presenter tests: a private Xvfb on a free display, stopped on exit.
# StartXvfb sets DISPLAY and XVFB_PID, or exits 77 (skipped) when no server will start.

# Software rendering keeps Mesa out: it is loaded and unloaded inside SDL, where the leak
# checker can no longer name it, and it is slow under the sanitizers.
export SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0

# Ends a process we started: asked first, then killed when it has not gone in two seconds.
StopProcess() {
    [ -n "$1" ] || return 0
    kill "$1" 2>/dev/null
    for _ in $(seq 1 20); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$1" 2>/dev/null
    wait "$1" 2>/dev/null
}

XVFB_PID=
StopXvfb() {
    StopProcess "$XVFB_PID"
    XVFB_PID=
}

StartXvfb() {
    command -v Xvfb >/dev/null || { echo "SKIP: no Xvfb"; exit 77; }
    # The server picks a free display number itself and tells it on descriptor 3, so
    # tests running side by side never share one.
    # The file exists before the server's shell opens it, so the first look finds it.
    # -noreset: by default the server starts over each time its last client leaves, and a
    # program connecting in that moment (mab, while the test looks for its window) is
    # refused and reports no display.
    : >"$WORK/xvfb.display"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$WORK/xvfb.display" \
        >"$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 1 100); do
        n=$(tr -dc 0-9 <"$WORK/xvfb.display")
        if [ -n "$n" ] && xdpyinfo -display ":$n" >/dev/null 2>&1; then
            export DISPLAY=":$n"
            return 0
        fi
        kill -0 "$XVFB_PID" 2>/dev/null || break
        sleep 0.1
    done
    StopXvfb
    echo "SKIP: Xvfb would not start"; cat "$WORK/xvfb.log"
    exit 77
}

# Waits up to $2 seconds for a visible window named $1 and prints its id. SDL may replace
# its first window by another as it sets up rendering, so the id must hold for a moment.
WaitForWindow() {
    local seen=
    for _ in $(seq 1 $(($2 * 4))); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
        if [ -n "$id" ] && [ "$id" = "$seen" ]; then
            echo "$id"
            return 0
        fi
        seen=$id
        sleep 0.25
    done
    return 1
}

# Waits up to $2 seconds for process $1 to end; its exit code goes to EXIT_CODE.
WaitForExit() {
    for _ in $(seq 1 $(($2 * 10))); do
        if ! kill -0 "$1" 2>/dev/null; then
            wait "$1"
            EXIT_CODE=$?
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# For the mab tests: a fresh working folder in WORK, and on exit the mab in MAB_PID, the
# server and the folder all gone.
UseMabWorkFolder() {
    WORK=$(mktemp -d)
    MAB_PID=
    trap 'StopProcess "$MAB_PID"; StopXvfb; rm -rf "$WORK"' EXIT
}
