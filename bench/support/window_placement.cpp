// Places the frame benchmark's window and its console.
#include "bench/support/window_placement.h"

#include "app/display_window.h"
#include "bench/support/bench_console.h"

namespace {

constexpr int gap = 8; // between the window and the console

// The outer size of a window of that client size and those styles.
SIZE OuterSize(int clientWidth, int clientHeight, DWORD style, DWORD extendedStyle) {
    RECT outer = {0, 0, clientWidth, clientHeight};
    AdjustWindowRectEx(&outer, style, FALSE, extendedStyle);
    return {outer.right - outer.left, outer.bottom - outer.top};
}

bool Within(const RECT& r, const RECT& area) {
    return r.left >= area.left && r.top >= area.top && r.right <= area.right &&
           r.bottom <= area.bottom;
}

// The fewest console lines worth showing below the window: a round's line, wrapped, and the one
// before it.
constexpr int fewestConsoleRows = 3;

// The console's rows and place before ShortenConsole; no rows where it left them.
SHORT rowsBefore = 0;
POINT placeBefore = {};

// Shortens the console window to its last rows that fit in height pixels and moves it to the
// top-left corner given; false where fewer than fewestConsoleRows fit or the console says no.
bool ShortenConsole(HWND console, const RECT& now, LONG left, LONG top, LONG height) {
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    CONSOLE_SCREEN_BUFFER_INFO info;
    RECT client;
    if (!GetConsoleScreenBufferInfo(out, &info) || !GetClientRect(console, &client)) {
        return false;
    }
    const LONG rows = info.srWindow.Bottom - info.srWindow.Top + 1;
    const LONG frame = (now.bottom - now.top) - (client.bottom - client.top);
    const LONG rowHeight = (client.bottom - client.top) / (rows > 0 ? rows : 1);
    const LONG fit = rowHeight > 0 ? (height - frame) / rowHeight : 0;
    if (fit < fewestConsoleRows || fit >= rows) {
        return false;
    }
    // The last rows, where the newest lines are; the console keeps the cursor's row in view.
    SMALL_RECT shown = info.srWindow;
    shown.Top = static_cast<SHORT>(shown.Bottom - fit + 1);
    if (!SetConsoleWindowInfo(out, TRUE, &shown)) {
        return false;
    }
    rowsBefore = static_cast<SHORT>(rows);
    placeBefore = {now.left, now.top};
    return SetWindowPos(console, nullptr, left, top, 0, 0,
                        SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE) != 0;
}

} // namespace

WindowPlacement PlanWindow(int clientWidth, int clientHeight) {
    WindowPlacement p;
    if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &p.workArea, 0)) {
        p.workArea = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    }
    // The styles of the program's own window.
    p.outer = OuterSize(clientWidth, clientHeight, WS_OVERLAPPEDWINDOW,
                        WS_EX_APPWINDOW | WS_EX_WINDOWEDGE);
    p.window = {p.workArea.left, p.workArea.top};
    const RECT window = {p.window.x, p.window.y, p.window.x + p.outer.cx, p.window.y + p.outer.cy};
    p.fits = Within(window, p.workArea);
    return p;
}

void MoveProgramWindow(const WindowPlacement& placement) {
    SetWindowPos(DisplayWindow.window, nullptr, placement.window.x, placement.window.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool PlaceConsole(const WindowPlacement& p) {
    const HWND console = GetConsoleWindow();
    RECT now;
    if (console == nullptr || !GetWindowRect(console, &now)) {
        return false;
    }
    const LONG width = now.right - now.left;
    const LONG height = now.bottom - now.top;
    const LONG right = p.window.x + p.outer.cx + gap;
    const LONG below = p.window.y + p.outer.cy + gap;
    const RECT places[] = {{right, p.workArea.top, right + width, p.workArea.top + height},
                           {p.workArea.left, below, p.workArea.left + width, below + height}};
    for (const RECT& place : places) {
        if (Within(place, p.workArea)) {
            return SetWindowPos(console, nullptr, place.left, place.top, 0, 0,
                                SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE) != 0;
        }
    }
    // A wide screen that is not tall (1366 x 768): below the window, its last lines only.
    if (p.workArea.left + width > p.workArea.right) {
        return false;
    }
    return ShortenConsole(console, now, p.workArea.left, below, p.workArea.bottom - below);
}

void RestoreConsole() {
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (rowsBefore == 0 || !GetConsoleScreenBufferInfo(out, &info)) {
        return;
    }
    // As many rows as before, ending at the last one shown, where the closing lines are.
    SMALL_RECT shown = info.srWindow;
    shown.Top =
        static_cast<SHORT>(shown.Bottom - rowsBefore + 1 > 0 ? shown.Bottom - rowsBefore + 1 : 0);
    shown.Bottom = static_cast<SHORT>(shown.Top + rowsBefore - 1);
    SetConsoleWindowInfo(out, TRUE, &shown);
    if (const HWND console = GetConsoleWindow()) {
        SetWindowPos(console, nullptr, placeBefore.x, placeBefore.y, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    rowsBefore = 0;
}

void PrintTooSmall(FILE* out, const WindowPlacement& p, int clientWidth, int clientHeight) {
    char text[512];
    snprintf(text, sizeof text,
             "frame_bench: the screen is too small for its %d x %d window. With its frame the "
             "window needs %ld x %ld pixels, not counting the taskbar; this screen has %ld x %ld. "
             "Set a larger screen resolution and run it again, or run frame_bench --quick, "
             "which runs anyway but whose figures only show that it runs.",
             clientWidth, clientHeight, p.outer.cx, p.outer.cy, p.workArea.right - p.workArea.left,
             p.workArea.bottom - p.workArea.top);
    PrintWrapped(out, text);
}
