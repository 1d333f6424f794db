/*
 * Builds a window, its device context, a pixel format and a current GL context in that order, each
 * step needing the one before. A failure ends the constructor early with the context null, and the
 * destructor releases whatever was obtained, in reverse. Pixel reads go to the thread's current
 * context, so this one must be current.
 */
#include "tests/win/gl_context.h"

static LRESULT CALLBACK TestWindowProcedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam) {
    // Windows keeps a resizable window within about the screen's size; a test may want a larger
    // surface, which Wine and Mesa then draw whole.
    if (message == WM_GETMINMAXINFO) {
        MINMAXINFO* limits = reinterpret_cast<MINMAXINFO*>(lParam);
        limits->ptMaxTrackSize.x = 8192;
        limits->ptMaxTrackSize.y = 8192;
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

static const char testClassName[] = "VellicorGlTest";

GlContext::GlContext(int width, int height) {
    WNDCLASSA windowClass = {};
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = TestWindowProcedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = testClassName;
    RegisterClassA(&windowClass); // a second registration fails harmlessly
    RECT rectangle = {0, 0, width, height};
    // Grows the client rectangle by the frame, so left and top turn negative: with 8 pixels a
    // side, 0 to 800 becomes -8 to 808, and right minus left gives 816.
    AdjustWindowRectEx(&rectangle, WS_OVERLAPPEDWINDOW, FALSE, 0);
    windowHandle = CreateWindowExA(
        0, testClassName, "gl test", WS_OVERLAPPEDWINDOW, 0, 0, rectangle.right - rectangle.left,
        rectangle.bottom - rectangle.top, nullptr, nullptr, windowClass.hInstance, nullptr);
    if (windowHandle == nullptr) {
        return;
    }
    dc = GetDC(windowHandle);
    PIXELFORMATDESCRIPTOR format = {};
    format.nSize = sizeof(format);
    format.nVersion = 1;
    format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    format.iPixelType = PFD_TYPE_RGBA;
    format.cColorBits = 24;
    format.cDepthBits = 16;
    format.iLayerType = PFD_MAIN_PLANE;
    const int index = ChoosePixelFormat(dc, &format);
    if (index == 0 || !SetPixelFormat(dc, index, &format)) {
        return;
    }
    context = wglCreateContext(dc);
    if (context != nullptr && !wglMakeCurrent(dc, context)) {
        wglDeleteContext(context);
        context = nullptr;
    }
}

GlContext::~GlContext() {
    if (context != nullptr) {
        // This releases whichever context the thread has current, even another one, so a test that
        // goes on with an outer context must call its MakeCurrent afterwards.
        wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(context);
    }
    if (dc != nullptr) {
        ReleaseDC(windowHandle, dc);
    }
    if (windowHandle != nullptr) {
        DestroyWindow(windowHandle);
    }
}

GlContext::Rgb GlContext::Pixel(int x, int y) const {
    const std::vector<unsigned char> block = Pixels(x, y, 1, 1);
    return {block[0], block[1], block[2]};
}

std::vector<unsigned char> GlContext::Pixels(int x, int y, int width, int height) const {
    std::vector<unsigned char> block(static_cast<size_t>(width) * height * 3);
    glReadBuffer(GL_BACK);
    // With the default alignment of 4, a row of 2 pixels would take 8 bytes instead of 6, and the
    // read would run past the block.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGB, GL_UNSIGNED_BYTE, block.data());
    return block;
}
