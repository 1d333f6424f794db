# Sourced by the scripts: a private X display with a light window manager and a Wine server,
# each started here and stopped by its PID.
#   session_start [WxH]  sets DISPLAY; session_stop ends all of it.

session_dir=""
session_pids=()

session_start() {
    local size=${1:-1024x768}
    # One session a prefix: a second one would stop the first one's Wine server.
    local owner
    owner=$(cat "$WINEPREFIX.session" 2>/dev/null || true)
    if [ -n "$owner" ] && [ "$owner" != $$ ] && kill -0 "$owner" 2>/dev/null; then
        echo "Another command (process $owner) runs Wine in $WINEPREFIX; run one at a time." >&2
        return 1
    fi
    mkdir -p "$(dirname "$WINEPREFIX")"
    echo $$ >"$WINEPREFIX.session"
    session_dir=$(mktemp -d)
    # Xvfb picks a free display number itself and writes it to the descriptor.
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset \
        3>"$session_dir/display" >"$session_dir/xvfb.log" 2>&1 </dev/null &
    session_pids+=($!)
    local tries=0
    while [ ! -s "$session_dir/display" ]; do
        tries=$((tries + 1))
        if [ $tries -gt 200 ]; then
            echo "Xvfb did not start:" >&2
            cat "$session_dir/xvfb.log" >&2
            return 1
        fi
        sleep 0.05
    done
    export DISPLAY=":$(head -n1 "$session_dir/display")"
    openbox --sm-disable >"$session_dir/openbox.log" 2>&1 </dev/null &
    session_pids+=($!)
    # The prefix is made once; later runs find it ready.
    mkdir -p "$WINEPREFIX"
    wineserver -k >/dev/null 2>&1 </dev/null || true
    wineserver -f -p >"$session_dir/wineserver.log" 2>&1 </dev/null &
    session_pids+=($!)
    wine wineboot >"$session_dir/wineboot.log" 2>&1 </dev/null
}

session_stop() {
    [ -n "$session_dir" ] || return 0
    wineserver -k >/dev/null 2>&1 </dev/null || true
    local pid
    for ((i = ${#session_pids[@]} - 1; i >= 0; i--)); do
        pid=${session_pids[i]}
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    session_pids=()
    rm -rf "$session_dir"
    rm -f "$WINEPREFIX.session"
    session_dir=""
}
