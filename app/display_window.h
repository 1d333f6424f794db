// The program's one window, its OpenGL rendering context and the fullscreen display mode.
#pragma once

#include "common/platform.h"
#include "common/shared_records.h"

// The display-mode change, replaceable so that a test can return each DISP_CHANGE_* result.
using ChangeDisplaySettingsFunction = LONG(WINAPI*)(DEVMODEA* mode, DWORD flags);
extern ChangeDisplaySettingsFunction changeDisplaySettings;

// The window and context calls of the opening and the closing, replaceable so that a test can
// make each of them fail; each defaults to the real call of its name.
struct WindowCallsRecord {
    HWND(WINAPI* createWindowEx)
    (DWORD, LPCSTR, LPCSTR, DWORD, int, int, int, int, HWND, HMENU, HINSTANCE, LPVOID);
    HDC(WINAPI* getDC)(HWND);
    int(WINAPI* choosePixelFormat)(HDC, const PIXELFORMATDESCRIPTOR*);
    BOOL(WINAPI* setPixelFormat)(HDC, int, const PIXELFORMATDESCRIPTOR*);
    HGLRC(WINAPI* createContext)(HDC);
    BOOL(WINAPI* makeCurrent)(HDC, HGLRC);
    BOOL(WINAPI* deleteContext)(HGLRC);
    int(WINAPI* releaseDC)(HWND, HDC);
    BOOL(WINAPI* destroyWindow)(HWND);
    BOOL(WINAPI* unregisterClass)(LPCSTR, HINSTANCE);
};
extern WindowCallsRecord windowCalls;

// Registers the class, switches the display mode when fullscreen, creates the window and its
// current rendering context and constructs the Scene. Returns false, after telling the user
// why and taking down what it built, when any step fails.
bool OpenDisplayWindow(const char* title, int width, int height, int colorBits, bool fullscreen);

// Releases whatever of the window is held, restoring the desktop's display mode when fullscreen.
// The caller deletes the Scene first.
void CloseDisplayWindow();
