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
cmake --build --preset windows --target vellicor
exe="$top/build/windows/vellicor.exe"

if [ -n "${DISPLAY:-}" ]; then
    mkdir -p "$WINEPREFIX"
    exec wine "$exe"
fi

trap session_stop EXIT
session_start 1024x768
wine "$exe" >"$session_dir/vellicor.log" 2>&1 </dev/null &
program=$!
# Answer the fullscreen question, if the settings ask it, with No.
for _ in $(seq 1 100); do
    if question=$(xdotool search --name '^(Start FullScreen\?|Nastavenie obrazovky.*)$' 2>/dev/null); then
        xdotool windowactivate --sync "$(echo "$question" | head -n1)" key n 2>/dev/null || true
        break
    fi
    xdotool search --name '^Vellicor$' >/dev/null 2>&1 && break
    sleep 0.1
done
sleep "${RUN_SECONDS:-5}"
shot="$top/build/screenshot.png"
import -window root "$shot"
echo "Screenshot of the running demo: $shot"
if window=$(xdotool search --name '^Vellicor$' 2>/dev/null); then
    xdotool key --window "$(echo "$window" | head -n1)" Escape
fi
code=0
wait $program || code=$?
echo "vellicor.exe ended with exit code $code"
exit $code
