// The program's one window, its OpenGL rendering context and the fullscreen display mode.
#pragma once

#include "app/platform.h"

class Scene;

struct DisplayWindowRecord {
    HINSTANCE instance = nullptr;
    HWND window = nullptr;
    HDC deviceContext = nullptr;
    HGLRC renderingContext = nullptr;
    bool active = true; // false while the window is minimized
};

extern DisplayWindowRecord DisplayWindow;

// The one Scene, or null; whoever deletes it sets this to null in the same step.
extern Scene* currentScene;

// The display-mode change, replaceable so that a test can return each DISP_CHANGE_* result.
using ChangeDisplaySettingsFunction = LONG(WINAPI*)(DEVMODEA* mode, DWORD flags);
extern ChangeDisplaySettingsFunction changeDisplaySettings;

// Registers the class, switches the display mode when fullscreen, creates the window and its
// current rendering context and constructs the Scene. Returns false, after telling the user
// why and taking down what it built, when any step fails.
bool OpenDisplayWindow(const char* title, int width, int height, int colorBits, bool fullscreen);

// Releases whatever of the window is held, restoring the desktop's display mode when fullscreen.
// The caller deletes the Scene first.
void CloseDisplayWindow();
