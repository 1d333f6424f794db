// Program entry and main loop.
#include "app/platform.h"

#include "app/display_window.h"
#include "app/message_box.h"
#include "app/settings.h"
#include "app/window_procedure.h"
#include "scene/scene.h"

static const char windowTitle[] = "Vellicor";

// Asks whether to run fullscreen, in the language of the settings; true for Yes.
static bool AskFullscreen() {
    const bool english = DisplaySettings.english != 0;
    const int answer = ShowMessageBox(
        english ? "Would You Like To Run In Fullscreen Mode?" : "Cela obrazovka?",
        english ? "Start FullScreen?" : "Nastavenie obrazovky (pocas behu pomocou F1)",
        MB_YESNO | MB_ICONQUESTION, nullptr);
    return answer != IDNO;
}

static void DeleteScene() {
    delete currentScene;
    currentScene = nullptr;
}

// Exit code 1 when a window cannot be opened: a failure must not look like success.
static const int openingFailed = 1;

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    DisplayWindow.instance = instance;
    bool leave = false;

    if (LoadSettings() && !AskFullscreen()) {
        DisplaySettings.fullscreen = false;
    }
    if (!OpenDisplayWindow(windowTitle, DisplaySettings.width, DisplaySettings.height,
                           DisplaySettings.colorBits, DisplaySettings.fullscreen)) {
        return openingFailed;
    }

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
            SwapBuffers(DisplayWindow.deviceContext);
        }
        if (KeyTable[VK_F1]) {
            KeyTable[VK_F1] = 0;
            DeleteScene();
            CloseDisplayWindow();
            DisplaySettings.fullscreen = !DisplaySettings.fullscreen;
            if (!OpenDisplayWindow(windowTitle, DisplaySettings.width, DisplaySettings.height,
                                   DisplaySettings.colorBits, DisplaySettings.fullscreen)) {
                return openingFailed;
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
