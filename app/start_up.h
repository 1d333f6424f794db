// The program's start: the settings, the fullscreen question and the first opening.
#pragma once

#include "common/platform.h"

// Keeps instance for the window, reads the settings, asks whether to run fullscreen when they want
// it asked, and opens the window under title in the chosen mode. Returns false when the window
// cannot be opened; the user has then been told why.
bool StartUp(HINSTANCE instance, const char* title);
