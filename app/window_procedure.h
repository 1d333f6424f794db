// The window procedure of the "OpenGL" class and the key table it keeps.
#pragma once

#include "common/platform.h"
#include "common/shared_records.h"

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
