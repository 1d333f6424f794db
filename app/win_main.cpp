// Program entry: settings, the fullscreen question, the first opening, then the main loop.
#include "app/platform.h"

#include "app/display_window.h"
#include "app/main_loop.h"
#include "app/message_box.h"
#include "app/settings.h"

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

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    DisplayWindow.instance = instance;

    if (LoadSettings() && !AskFullscreen()) {
        DisplaySettings.fullscreen = false;
    }
    if (!OpenDisplayWindow(windowTitle, DisplaySettings.width, DisplaySettings.height,
                           DisplaySettings.colorBits, DisplaySettings.fullscreen)) {
        return openingFailedExitCode;
    }
    return RunMainLoop(windowTitle);
}
