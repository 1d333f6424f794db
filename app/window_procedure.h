// The window procedure of the "OpenGL" class and the key table it keeps.
#pragma once

#include "app/platform.h"

// 1 while the key of that virtual-key code is down; entries 1 and 2 follow the mouse buttons.
extern unsigned char KeyTable[256];

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
