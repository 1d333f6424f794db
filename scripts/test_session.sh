#!/usr/bin/env bash
# Runs one test's command in a session of its own: a private Xvfb display of the given size with
# openbox, a Wine server, and a Wine prefix copied from a prepared one, so that tests which type
# keys, read the focused window or change the screen run side by side and leave nothing behind
# for the next. Every process of the session is started here and stopped by its PID when the
# command ends, fails or is killed; the copy is removed with it.
#   test_session.sh --prepare PREFIX        makes the prepared prefix once (later calls return)
#   test_session.sh PREFIX WxH COMMAND...   runs COMMAND in a session whose prefix copies PREFIX,
#                                           first making PREFIX if no session has made it yet
# The command finds DISPLAY and WINEPREFIX set (scripts/wine_env.sh keeps this WINEPREFIX).
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/scripts/wine_env.sh"
source "$top/scripts/session.sh"

# With a parent PID and a session folder: waits for the parent to end, then stops what the
# session's PID file still names and removes the folder. It covers a parent killed outright
# (ctest's time limit), which runs no trap.
if [ "${1:-}" = --reap ]; then
    parent=$2 folder=$3
    while kill -0 "$parent" 2>/dev/null; do sleep 0.5; done
    [ -d "$folder" ] || exit 0
    WINEPREFIX="$folder/prefix" wineserver -k >/dev/null 2>&1 </dev/null
    for pid in $(tac "$folder/pids" 2>/dev/null); do kill "$pid" 2>/dev/null; done
    rm -rf "$folder"
    exit 0
fi

if [ "${1:-}" = --prepare ]; then
    template=$(realpath -m "${2:?prepared prefix}")
    # One at a time: sessions started together wait for the first one's prefix.
    mkdir -p "$(dirname "$template")"
    exec 9>"$template.lock"
    flock 9
    [ -e "$template.ready" ] && exit 0
    rm -rf "$template"
    export WINEPREFIX=$template
    trap session_stop EXIT
    session_start 1024x768 || exit 1
    session_stop
    touch "$template.ready"
    echo "Wine prefix prepared in $template"
    exit 0
fi

template=$(realpath -m "${1:?prepared prefix}")
size=${2:?screen size WxH}
shift 2
bash "$0" --prepare "$template" || exit 1
# Beside the prepared prefix, so that its large files can be hard links: Wine only reads its
# DLLs. The small files and the registry, which Wine writes, are copies of their own.
mkdir -p "$template.sessions"
folder=$(mktemp -d "$template.sessions/XXXXXX")
cp -al "$template" "$folder/prefix"
(cd "$template" && find . -type f \( -size -64k -o -name '*.reg' \) -print0 |
    xargs -0 cp --parents --remove-destination -t "$folder/prefix")
rm -f "$folder/prefix/wineserver"
export WINEPREFIX="$folder/prefix" VELLICOR_WINEPREFIX="$folder/prefix"

setsid bash "$0" --reap $$ "$folder" >/dev/null 2>&1 </dev/null &
reaper=$!
command_pid=""
stop() {
    [ -n "$command_pid" ] && kill "$command_pid" 2>/dev/null
    session_stop
    kill "$reaper" 2>/dev/null
    rm -rf "$folder"
}
trap stop EXIT
trap 'exit 143' TERM
trap 'exit 130' INT
session_start "$size" >/dev/null || exit 1
printf '%s\n' "${session_pids[@]}" >"$folder/pids"

# In the background, so that a signal to this script is handled while the command runs.
"$@" &
command_pid=$!
echo "$command_pid" >>"$folder/pids"
wait "$command_pid"
code=$?
command_pid=""
exit $code
