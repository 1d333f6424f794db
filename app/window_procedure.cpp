/*
 * Turns window messages into state that the main loop polls: KeyTable for keys and mouse buttons,
 * DisplayWindow.active for whether to draw. A new size goes straight to the Scene.
 */
#include "app/window_procedure.h"

#include "app/display_window.h"
#include "scene/scene.h"

unsigned char KeyTable[256];

static void SetKey(WPARAM code, unsigned char down) {
    if (code < 256) {
        KeyTable[code] = down;
    }
}

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE:
        // Sizes also arrive while the window is being opened or closed, when there is no Scene.
        if (currentScene != nullptr) {
            currentScene->Resize(LOWORD(lParam), HIWORD(lParam));
        }
        return 0;
    case WM_ACTIVATE:
        // The high word tells whether the window is minimized, so one that merely loses the focus
        // goes on drawing.
        DisplayWindow.active = HIWORD(wParam) == 0;
        return 0;
    case WM_CLOSE:
        // DefWindowProcA would destroy the window here, before the main loop has deleted the
        // Scene.
        PostQuitMessage(0);
        return 0;
    case WM_KEYDOWN:
        SetKey(wParam, 1);
        return 0;
    case WM_KEYUP:
        SetKey(wParam, 0);
        return 0;
    case WM_SYSCOMMAND: {
        // The low four bits of the command are the system's own.
        const WPARAM command = wParam & 0xFFF0;
        if (command == SC_SCREENSAVE || command == SC_MONITORPOWER) {
            return 0;
        }
        break;
    }
    case WM_LBUTTONDOWN:
        KeyTable[VK_LBUTTON] = 1;
        return 0;
    case WM_LBUTTONUP:
        KeyTable[VK_LBUTTON] = 0;
        return 0;
    case WM_RBUTTONDOWN:
        KeyTable[VK_RBUTTON] = 1;
        return 0;
    case WM_RBUTTONUP:
        KeyTable[VK_RBUTTON] = 0;
        return 0;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
