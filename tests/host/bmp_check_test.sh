#!/usr/bin/env bash
# bmpcheck as a user runs it: BMPCHECK FIXTURES DATA
set -u
bmpcheck=$1
fixtures=$2
data=$3
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
failures=0

# expect CODE OUTPUT ARGS...
expect() {
    local code=$1 text=$2
    shift 2
    local got
    got=$("$bmpcheck" "$@")
    local status=$?
    if [ "$status" != "$code" ] || [ "$got" != "$text" ]; then
        echo "FAIL: bmpcheck $* gave $status '$got', want $code '$text'"
        failures=$((failures + 1))
    fi
}

expect 0 "1024 512 ok" "$data/earth.bmp"
expect 0 "7 5 ok" "$fixtures/bmp_corpus/im_rle8.bmp" --rgb "$out/rle8.rgb"
cmp "$out/rle8.rgb" "$fixtures/bmp_expected/im_rle8.rgb" || failures=$((failures + 1))
expect 1 "Failed to open DIB file $out/none.bmp." "$out/none.bmp"
: >"$out/empty.bmp"
expect 1 "Failed to open DIB file $out/empty.bmp." "$out/empty.bmp"
# A folder opens on Linux, with a length that reads as huge, but gives no bytes.
expect 1 "Failed to open DIB file $out." "$out"
# A whole 1 x 1 file whose bitmap header claims SIZE bytes (octal), pixels at byte 122: with 40
# it reads, with 108 it is refused for its header alone.
header_of_size() {
    printf 'BM\176\0\0\0\0\0\0\0\172\0\0\0'
    printf "\\$1\\0\\0\\0"
    printf '\1\0\0\0\1\0\0\0\1\0\030\0\0\0\0\0\4\0\0\0'
    head -c 84 /dev/zero
    printf '\377\0\0\0'
}
header_of_size 050 >"$out/v3.bmp"
expect 0 "1 1 ok" "$out/v3.bmp"
header_of_size 154 >"$out/v4.bmp"
expect 1 "Unknown DIB file format." "$out/v4.bmp"
head -c 100 "$data/earth.bmp" >"$out/short.bmp"
expect 1 "Image file conversion error." "$out/short.bmp"
[ ! -e "$out/short.rgb" ] || failures=$((failures + 1))
"$bmpcheck" >/dev/null 2>&1
[ $? = 2 ] || { echo "FAIL: no arguments"; failures=$((failures + 1)); }

echo "bmpcheck: $failures failures"
[ "$failures" = 0 ]
