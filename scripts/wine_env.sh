# Sourced by the scripts: the private Wine prefix inside the build folder, quiet and headless.
top=${top:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
# A test session (scripts/test_session.sh) names the copy of the prefix that its commands use.
export WINEPREFIX="${VELLICOR_WINEPREFIX:-$top/build/wineprefix}"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win64
