// Where the frame benchmark's two windows go: side by side, or one above the other, inside the
// screen's work area (the screen without the taskbar), so that neither covers the other. Where
// a window's back buffer is covered, Windows without desktop composition may leave those pixels
// undefined, and the copy would read them.
#pragma once

#include <cstdio>

#include "common/platform.h"

struct WindowPlacement {
    RECT workArea = {};
    SIZE outer = {};      // the outer size of either window, frame included
    SIZE sideBySide = {}; // the room each arrangement needs
    SIZE stacked = {};
    bool fits = false;
    POINT program = {}; // the outer top-left corners
    POINT reference = {};
};

// Plans two windows of the given client size in the work area: side by side where they fit,
// else one above the other; where neither fits, fits is false and they are side by side.
WindowPlacement PlanWindows(int clientWidth, int clientHeight);

// Moves the program's window (DisplayWindow.window) to its planned place.
void MoveProgramWindow(const WindowPlacement& placement);

// The lines that say the screen is too small, and what it needs.
void PrintTooSmall(FILE* out, const WindowPlacement& placement, int clientWidth, int clientHeight);
