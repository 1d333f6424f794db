// Every message box of the program goes through ShowMessageBox, so a test can see what would be
// shown and script the answer.
#pragma once

#include "common/platform.h"

// Texts and captions are Windows-1250 bytes (plain ASCII is the same in it), shown through UTF-16
// so that the Slovak letters read right whatever the system's code page.
using MessageBoxHandler = int (*)(const char* text, const char* caption, UINT flags, HWND owner);

// Shows a modal box and returns the button chosen (IDOK, IDYES, IDNO, ...).
int ShowMessageBox(const char* text, const char* caption, UINT flags, HWND owner);

// The real box; the default of messageBoxHandler.
int ShowWindowsMessageBox(const char* text, const char* caption, UINT flags, HWND owner);

extern MessageBoxHandler messageBoxHandler;
