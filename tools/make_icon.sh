#!/usr/bin/env bash
# Draws the program icon, app/vellicor.ico: a blue globe with two green land masses and a polar
# cap on a transparent background. It holds the two 32x32 images of icon resource 103 (16 and
# 256 colours, with a one-bit mask), 16x16 and 48x48 with an alpha channel, and 256x256 stored
# as PNG. Needs ImageMagick and icoutils (ImageMagick's own ICO writer loses the 256-colour
# depth, so icotool packs the images).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The globe at SIZE pixels into OUT (PNG with alpha), drawn on a square of 32 units whatever
# the size, so that every size shows the same picture; the disc clips the cap and the land. No
# date goes into the file, so the same script makes the same icon.
globe() {
    local size=$1 out=$2
    local scale
    scale=$(awk "BEGIN { print $size / 32 }")
    # Units to pixels: ImageMagick puts pixel centres at whole coordinates.
    local view="affine $scale,0,0,$scale,-0.5,-0.5"
    convert -size "${size}x${size}" xc:none \
        -fill '#1c4fa0' -draw "$view circle 16,16 16,1" \
        -fill '#3a9a3a' -draw "$view ellipse 11.5,12.5 6,5 0,360" \
        -draw "$view ellipse 20.5,21.5 5,6 0,360" \
        -fill '#e8f0ff' -draw "$view ellipse 16,3 6.5,1.75 0,360" \
        \( -size "${size}x${size}" xc:none -fill white -draw "$view circle 16,16 16,1" \) \
        -compose DstIn -composite -compose Over \
        -fill none -stroke '#0e2a5a' -strokewidth 1 -draw "$view circle 16,16 16,1.5" \
        -strip -define png:exclude-chunks=date,time PNG32:"$out"
}

for size in 16 32 48 256; do
    globe "$size" "$work/globe$size.png"
done
# The paletted images: each pixel opaque or transparent, the transparent ones one colour of the
# palette, which icotool turns into the mask.
for colours in 16 256; do
    convert "$work/globe32.png" -channel A -threshold 50% +channel -dither None \
        -colors "$colours" PNG8:"$work/paletted$colours.png"
done
icotool -c -o "$top/app/vellicor.ico" -b 32 "$work/globe16.png" -b 4 "$work/paletted16.png" \
    -b 8 "$work/paletted256.png" -b 32 "$work/globe48.png" -r "$work/globe256.png"
