// Where the frame benchmark's one window goes, inside the screen's work area (the screen
// without the taskbar), and the console beside or below it where there is room. Where a
// window's back buffer is off the screen or covered, Windows without desktop composition may
// leave those pixels undefined, and the copy would read them.
#pragma once

#include <cstdio>

#include "common/platform.h"

struct WindowPlacement {
    RECT workArea = {};
    SIZE outer = {}; // the window's outer size, frame included
    bool fits = false;
    POINT window = {}; // its outer top-left corner
};

// Plans the window of the given client size at the work area's top-left corner; fits is false
// where its outer size does not fit in the work area.
WindowPlacement PlanWindow(int clientWidth, int clientHeight);

// Moves the program's window (DisplayWindow.window) to its planned place.
void MoveProgramWindow(const WindowPlacement& placement);

// Moves this process's console window beside the benchmark's window, else below it, where the
// work area has room for it whole, else below it shortened to the last lines that fit (three at
// least), so that the newest lines show; true when it was moved, false when it stays where it
// is (or there is no console window).
bool PlaceConsole(const WindowPlacement& placement);
// Gives the console back the rows PlaceConsole took from it, once the benchmark's window is gone.
void RestoreConsole();

// The lines that say the screen is too small, what it needs, and that --quick runs anyway.
void PrintTooSmall(FILE* out, const WindowPlacement& placement, int clientWidth, int clientHeight);
