// A real WGL context on a never-shown window, for tests of GL state and pixels.
#pragma once

#include <vector>

#include "common/platform.h"

class GlContext {
  public:
    // Creates a hidden width x height window of its own class with a double-buffered RGBA
    // pixel format (16-bit depth) and makes a new context current. ok() tells whether it worked.
    explicit GlContext(int width = 800, int height = 600);
    ~GlContext();
    bool ok() const { return context != nullptr; }
    HWND window() const { return windowHandle; }
    HDC deviceContext() const { return dc; }
    // Makes this context current again after another one was.
    void MakeCurrent() const { wglMakeCurrent(dc, context); }

    // Reads one pixel (red, green, blue) of the back buffer, origin at the lower left.
    struct Rgb {
        int r, g, b;
    };
    Rgb Pixel(int x, int y) const;
    // Reads a block of RGB pixels from the back buffer, rows bottom-up, packed.
    std::vector<unsigned char> Pixels(int x, int y, int width, int height) const;

  private:
    HWND windowHandle = nullptr;
    HDC dc = nullptr;
    HGLRC context = nullptr;
};
