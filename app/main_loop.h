// The main loop: messages first, then one frame, its swap and the keys of the shell.
#pragma once

#include "common/platform.h"

// Exit code when a window cannot be opened, at start or on F1: a failure must not look like
// success.
const int openingFailedExitCode = 1;

// The buffer swap, replaceable so that a test can see each pass; defaults to SwapBuffers.
using SwapBuffersFunction = BOOL(WINAPI*)(HDC deviceContext);
extern SwapBuffersFunction swapBuffers;

// Runs on the open window until Escape or WM_QUIT, rebuilding window and Scene under title on
// F1, and ends with the Scene deleted and the window closed. Returns the exit code.
int RunMainLoop(const char* title);
