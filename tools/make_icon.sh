#!/usr/bin/env bash
# Draws the program icon: a small blue globe with a green land mass, as two 32x32 images
# (16 and 256 colours) in app/vellicor.ico. Needs ImageMagick and icoutils.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
convert -size 32x32 xc:black \
    -fill '#1c4fa0' -draw 'circle 15.5,15.5 15.5,1' \
    -fill '#3a9a3a' -draw 'ellipse 11,12 6,5 0,360' -draw 'ellipse 20,21 5,6 0,360' \
    -fill '#e8f0ff' -draw 'ellipse 15.5,3 6,1.5 0,360' \
    -type TrueColor "$work/base.png"
convert "$work/base.png" -dither None -colors 16 PNG8:"$work/a16.png"
convert "$work/base.png" -dither None -colors 256 PNG8:"$work/a256.png"
icotool -c -o "$top/app/vellicor.ico" -b 4 "$work/a16.png" -b 8 "$work/a256.png"
