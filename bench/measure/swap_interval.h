// The display wait of the frame benchmark's contexts: every context it draws with asks for swap
// interval 0 (WGL_EXT_swap_control), so that a frame is never held back to the display's
// refresh; and the one swap all its frames go through, replaceable so that a test can simulate
// a driver that waits for the display.
#pragma once

#include "common/platform.h"

// The buffer swap of every frame the benchmark draws; defaults to SwapBuffers.
using BenchSwapFunction = BOOL(WINAPI*)(HDC deviceContext);
extern BenchSwapFunction benchSwap;

// A swap followed by a wait to the next whole 1/60 s, as a driver that waits for a 60 Hz
// display does: what a test installs in benchSwap.
BOOL WINAPI SwapAndWaitForDisplay(HDC deviceContext);

// The read-back of the swap interval; null reads the driver's own wglGetSwapIntervalEXT. A test
// sets it to a driver that takes the set call and keeps waiting, as one does with vertical sync
// forced on in its control panel.
using SwapIntervalReadBack = int(WINAPI*)();
extern SwapIntervalReadBack swapIntervalReadBack;

// What asking the current context for swap interval 0 came to.
struct SwapIntervalResult {
    bool extension = false; // WGL_EXT_swap_control offered, with both of its entry points
    int interval = -1;      // as read back afterwards; -1 where it cannot be read
};

// Asks the current context's window for swap interval 0 and reads the interval back.
SwapIntervalResult TurnOffDisplayWait();

// The display's refresh rate in Hz, as the system reports its current mode; 0 where it does
// not say (the driver's default).
int DisplayRefreshHz();
