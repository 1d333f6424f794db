#!/usr/bin/env bash
# Builds the program and runs it from the repository's root under Wine. With a DISPLAY it runs on
# that display until you end it; without one it runs on a private display for RUN_SECONDS
# (default 5), answers the start question with No, saves a screenshot and ends with Escape.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
"$top/scripts/setup.sh"
source "$top/scripts/wine_env.sh"
source "$top/scripts/session.sh"
cmake --preset windows >/dev/null
cmake --build --preset windows --target vellicor probe
exe="$top/build/windows/vellicor.exe"
probe="$top/build/windows/probe.exe"

if [ -n "${DISPLAY:-}" ]; then
    mkdir -p "$WINEPREFIX"
    exec wine "$exe"
fi

trap session_stop EXIT
session_start 1024x768
wine "$exe" >"$session_dir/vellicor.log" 2>&1 </dev/null &
program=$!
# Answer the fullscreen question, if the settings ask it, with No; then wait for the window.
for _ in $(seq 1 300); do
    for question in 'Start FullScreen?' 'Nastavenie obrazovky (pocas behu pomocou F1)'; do
        wine "$probe" press "$question" No >/dev/null 2>&1 </dev/null || true
    done
    if wine "$probe" wait Vellicor 0 >"$session_dir/window" 2>/dev/null </dev/null; then
        break
    fi
    sleep 0.1
done
sleep "${RUN_SECONDS:-5}"
shot="$top/build/screenshot.png"
import -window root "$shot"
echo "Screenshot of the running demo: $shot"
# The program reads Escape between frames: hold it until the program has ended.
if window=$(xdotool search --onlyvisible --name '^Vellicor$' 2>/dev/null); then
    xdotool windowactivate --sync "$(echo "$window" | head -n1)" >/dev/null 2>&1 || true
fi
xdotool keydown Escape
code=0
wait $program || code=$?
xdotool keyup Escape
echo "vellicor.exe ended with exit code $code"
exit $code
