// The process-wide records that every folder reads. Each is defined, and written, where its
// comment says; only the declarations live here, so that no folder has to include the one above.
#pragma once

#include <cstdint>

#ifdef _WIN32
#include "common/platform.h"
#endif

class Scene;

// Defined in app/settings.cpp and filled there from data/init.txt.
struct DisplaySettingsRecord {
    int32_t width = 800;
    int32_t height = 600;
    int32_t colorBits = 16;
    bool fullscreen = true;
    int32_t english = 1; // nonzero: English texts, zero: Slovak
};

extern DisplaySettingsRecord DisplaySettings;

// Defined in app/window_procedure.cpp, which sets and clears it from the window's messages.
// 1 while the key of that virtual-key code is down; entries 1 and 2 follow the mouse buttons.
extern unsigned char KeyTable[256];

// Defined in app/display_window.cpp. The one Scene, or null; whoever deletes it sets this to
// null in the same step.
extern Scene* currentScene;

// Defined in scene/scene.cpp. Nonzero once a Scene failed to load its globe texture or its
// glyph sheet.
extern int sceneInitFailed;

// Defined in scene/frame.cpp. Values of the scene that belong to the process and so survive the
// rebuild on F1.
extern int textureSize; // edge of the copied square, a power of two from 1 to 512
extern float spinAngle; // degrees
extern float tiltAngle; // degrees
extern float copyTime;  // seconds the last copy took

#ifdef _WIN32
// Defined in app/display_window.cpp: the shell's handles, each null when not held.
struct DisplayWindowRecord {
    HINSTANCE instance = nullptr;
    HWND window = nullptr;
    HDC deviceContext = nullptr;
    HGLRC renderingContext = nullptr;
    bool active = true; // false while the window is minimized
};

extern DisplayWindowRecord DisplayWindow;
#endif
