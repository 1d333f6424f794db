#!/usr/bin/python3
"""Renders data/font.bmp, the glyph sheet of the bitmap font.

256 x 256 pixels, 16 x 16 cells of 16 pixels, light glyphs on black. Glyph g sits in column
g % 16 and row g // 16 from the top. Rows 0-5 hold the codes 32-127 in DejaVu Sans Mono
(set 0), rows 8-13 the same codes in DejaVu Sans Mono Bold (set 1); rows 6, 7, 14 and 15 stay
black. Code 127 is drawn as a small house, as on old PC character sets. The glyphs sit in the
left 11 pixels of their cell, the font's advance. Written as a classic 24-bit BMP (40-byte
header) by this script itself, so running it again gives the same bytes.

Usage: /usr/bin/python3 tools/make_font.py [OUT]   (default: data/font.bmp beside tools/)
"""
import os
import struct
import sys

from PIL import Image, ImageDraw, ImageFont

FONTS = "/usr/share/fonts/truetype/dejavu/"
SIDE = 256
CELL = 16
ADVANCE = 11
SIZE = 13


def draw_set(draw, font, first_row):
    ascent, descent = font.getmetrics()
    top = (CELL - (ascent + descent)) // 2
    for code in range(32, 128):
        text = chr(code) if code < 127 else "\u2302"
        glyph = code - 32
        column, row = glyph % 16, first_row + glyph // 16
        width = font.getlength(text)
        left = (ADVANCE - width) / 2
        draw.text((column * CELL + left, row * CELL + top), text, fill=255, font=font)


def bmp_bytes(image):
    """A 24-bit bottom-up BMP with the 14-byte file header and the 40-byte info header."""
    width, height = image.size
    stride = (width * 3 + 3) & ~3
    pixels = bytearray()
    for y in range(height - 1, -1, -1):
        row = bytearray()
        for x in range(width):
            v = image.getpixel((x, y))
            row += bytes((v, v, v))
        row += b"\0" * (stride - len(row))
        pixels += row
    offset = 14 + 40
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return header + info + bytes(pixels)


def main():
    top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(top, "data", "font.bmp")
    sheet = Image.new("L", (SIDE, SIDE), 0)
    draw = ImageDraw.Draw(sheet)
    draw_set(draw, ImageFont.truetype(FONTS + "DejaVuSansMono.ttf", SIZE), 0)
    draw_set(draw, ImageFont.truetype(FONTS + "DejaVuSansMono-Bold.ttf", SIZE), 8)
    with open(out, "wb") as f:
        f.write(bmp_bytes(sheet))


if __name__ == "__main__":
    main()
