/*
 * Reads an icon's mask and colour bitmaps into vectors of 32-bit pixels, and makes icons from
 * image bytes. The two bitmaps count together or not at all: the size is set after both were read
 * in full, and a failure of either empties both vectors.
 */
#include "tests/win/icon_pixels.h"

// The bitmap's pixels as 32-bit values, rows top-down; false when they cannot be read.
static bool ReadBitmap(HBITMAP bitmap, int width, int height, std::vector<DWORD>* pixels) {
    BITMAPINFO format = {};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = width;
    // A negative height asks for the top row first; a positive one would give the bottom row
    // first.
    format.bmiHeader.biHeight = -height;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    pixels->resize(static_cast<size_t>(width) * height);
    HDC screen = GetDC(nullptr);
    const int rows = GetDIBits(screen, bitmap, 0, static_cast<UINT>(height), pixels->data(),
                               &format, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    return rows == height;
}

IconPixels::IconPixels(HICON icon) {
    ICONINFO info = {};
    if (icon == nullptr || !GetIconInfo(icon, &info)) {
        return;
    }
    BITMAP size = {};
    if (info.hbmColor != nullptr && GetObject(info.hbmColor, sizeof size, &size) == sizeof size &&
        ReadBitmap(info.hbmMask, size.bmWidth, size.bmHeight, &mask) &&
        ReadBitmap(info.hbmColor, size.bmWidth, size.bmHeight, &colour)) {
        width = size.bmWidth;
        height = size.bmHeight;
    } else {
        mask.clear();
        colour.clear();
    }
    // GetIconInfo made these bitmaps for the caller, so they are deleted whether or not the
    // reading worked.
    DeleteObject(info.hbmMask);
    if (info.hbmColor != nullptr) {
        DeleteObject(info.hbmColor);
    }
}

HICON IconFromImage(const BYTE* bytes, DWORD size, int edge) {
    return CreateIconFromResourceEx(const_cast<BYTE*>(bytes), size, TRUE, 0x00030000, edge, edge,
                                    LR_DEFAULTCOLOR);
}
