// Places the frame benchmark's two windows.
#include "bench/common/window_placement.h"

#include <algorithm>
#include <string>

#include "app/display_window.h"
#include "bench/common/bench_console.h"

namespace {

constexpr int gap = 8; // between the two windows

// The outer size of a window of that client size and those styles.
SIZE OuterSize(int clientWidth, int clientHeight, DWORD style, DWORD extendedStyle) {
    RECT outer = {0, 0, clientWidth, clientHeight};
    // AdjustWindowRectEx grows the rectangle outwards from the client area, so left and top can
    // turn negative; the size is therefore taken as differences, not as right and bottom.
    AdjustWindowRectEx(&outer, style, FALSE, extendedStyle);
    return {outer.right - outer.left, outer.bottom - outer.top};
}

// A size equal to the area still fits.
bool Within(SIZE needed, const RECT& area) {
    return needed.cx <= area.right - area.left && needed.cy <= area.bottom - area.top;
}

} // namespace

WindowPlacement PlanWindows(int clientWidth, int clientHeight) {
    WindowPlacement p;
    // The work area leaves out the taskbar and need not start at 0, 0, so positions below are
    // offsets from its corner. If the query fails, the whole primary screen stands in.
    if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &p.workArea, 0)) {
        p.workArea = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    }
    // The program's window has the styles of the program's own, the reference a plain one.
    const SIZE program = OuterSize(clientWidth, clientHeight, WS_OVERLAPPEDWINDOW,
                                   WS_EX_APPWINDOW | WS_EX_WINDOWEDGE);
    const SIZE reference = OuterSize(clientWidth, clientHeight, WS_OVERLAPPEDWINDOW, 0);
    // The larger of each dimension, so that an offset by this size clears either window.
    p.outer = {std::max(program.cx, reference.cx), std::max(program.cy, reference.cy)};
    p.sideBySide = {2 * p.outer.cx + gap, p.outer.cy};
    p.stacked = {p.outer.cx, 2 * p.outer.cy + gap};
    p.program = {p.workArea.left, p.workArea.top};
    // Side by side is preferred. Outer sizes of 816 x 639 need 1640 x 639 or 816 x 1286; a 1600 x
    // 1300 area therefore stacks them, with the reference 647 down. When neither fits, the
    // side-by-side positions are still filled in and fits is false.
    const bool stack = !Within(p.sideBySide, p.workArea) && Within(p.stacked, p.workArea);
    p.fits = stack || Within(p.sideBySide, p.workArea);
    if (stack) {
        p.reference = {p.workArea.left, p.workArea.top + p.outer.cy + gap};
    } else {
        p.reference = {p.workArea.left + p.outer.cx + gap, p.workArea.top};
    }
    return p;
}

void MoveProgramWindow(const WindowPlacement& placement) {
    // SWP_NOSIZE and SWP_NOZORDER make the call ignore the zero size and the null window; the
    // program's window must already be open.
    SetWindowPos(DisplayWindow.window, nullptr, placement.program.x, placement.program.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void PrintTooSmall(FILE* out, const WindowPlacement& p, int clientWidth, int clientHeight) {
    char text[512];
    snprintf(text, sizeof text,
             "frame_bench: the screen is too small for two %d x %d windows that do not overlap. "
             "They need %ld x %ld pixels side by side, or %ld x %ld one above the other, not "
             "counting the taskbar; this screen has %ld x %ld. Set a larger screen resolution "
             "and run it again.",
             clientWidth, clientHeight, p.sideBySide.cx, p.sideBySide.cy, p.stacked.cx,
             p.stacked.cy, p.workArea.right - p.workArea.left, p.workArea.bottom - p.workArea.top);
    PrintWrapped(out, text);
}
