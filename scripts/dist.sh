#!/usr/bin/env bash
# Builds the release zip for Windows users, build/dist/vellicor-VERSION-win64.zip, and says where.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
"$top/scripts/setup.sh"
cmake --preset windows >/dev/null
cmake --build --preset windows --target dist
zip=$(sed -n 's/^VELLICOR_DIST_ZIP_FILE:INTERNAL=//p' build/windows/CMakeCache.txt)
echo "The release: $zip"
