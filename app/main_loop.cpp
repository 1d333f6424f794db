/*
 * Drives the program from the open window to the exit code. Each pass handles one waiting message,
 * or draws and swaps when the queue is empty. The keys come from KeyTable, which the window
 * procedure fills during DispatchMessageA.
 */
#include "app/main_loop.h"

#include "app/display_window.h"
#include "app/settings.h"
#include "app/window_procedure.h"
#include "scene/scene.h"

SwapBuffersFunction swapBuffers = SwapBuffers;

// The Scene goes first, while its context is still current to release its names.
static void DeleteScene() {
    delete currentScene;
    currentScene = nullptr;
}

int RunMainLoop(const char* title) {
    bool leave = false;
    // Zeroed so that the test after the loop finds no WM_QUIT when Escape ends the run.
    MSG message = {};
    for (;;) {
        if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                break;
            }
            TranslateMessage(&message);
            DispatchMessageA(&message);
            continue;
        }
        if (DisplayWindow.active) {
            currentScene->DrawFrame();
        }
        if (KeyTable[VK_ESCAPE]) {
            leave = true;
        } else {
            swapBuffers(DisplayWindow.deviceContext);
        }
        if (KeyTable[VK_F1]) {
            // Cleared so that the next pass does not rebuild again without a new key-down message.
            KeyTable[VK_F1] = 0;
            DeleteScene();
            CloseDisplayWindow();
            // Flipped only after the closing, which reads the old value to know whether to restore
            // the desktop's mode.
            DisplaySettings.fullscreen = !DisplaySettings.fullscreen;
            if (!OpenDisplayWindow(title, DisplaySettings.width, DisplaySettings.height,
                                   DisplaySettings.colorBits, DisplaySettings.fullscreen)) {
                return openingFailedExitCode;
            }
        }
        if (leave) {
            break;
        }
    }

    DeleteScene();
    CloseDisplayWindow();
    // Escape and the close button both end a run that went well.
    return message.message == WM_QUIT ? static_cast<int>(message.wParam) : 0;
}
