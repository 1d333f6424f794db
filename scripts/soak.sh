#!/usr/bin/env bash
# The long runs, with their figures: SOAK_REBUILDS (default 200) F1 rebuilds in a row in Wine's
# virtual desktop and F1 held for SOAK_HOLD_SECONDS (default 10), then SOAK_SECONDS (default 600)
# of random scene keys in a window. The last screenshot goes to build/windows/soak-final.png.
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
"$top/scripts/setup.sh" || exit 1
source "$top/scripts/wine_env.sh"
source "$top/scripts/session.sh"
trap session_stop EXIT
cmake --preset windows >/dev/null || exit 1
cmake --build --preset windows || exit 1
session_start 1024x768 || exit 1
status=0
REBUILDS=${SOAK_REBUILDS:-200} HOLD_SECONDS=${SOAK_HOLD_SECONDS:-10} JUDGE_MEMORY=1 \
    bash tests/e2e/rebuild.sh build/windows || status=1
SOAK_SECONDS=${SOAK_SECONDS:-600} bash tests/e2e/soak.sh build/windows || status=1
exit $status
