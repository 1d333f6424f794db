#include "app/start_up.h"

#include "app/display_window.h"
#include "app/settings.h"
#include "common/message_box.h"

// Asks whether to run fullscreen, in the language of the settings; true unless the answer is No.
static bool AskFullscreen() {
    const bool english = DisplaySettings.english != 0;
    const int answer = ShowMessageBox(
        english ? "Would You Like To Run In Fullscreen Mode?" : "Cela obrazovka?",
        english ? "Start FullScreen?" : "Nastavenie obrazovky (pocas behu pomocou F1)",
        MB_YESNO | MB_ICONQUESTION, nullptr);
    return answer != IDNO;
}

bool StartUp(HINSTANCE instance, const char* title) {
    DisplayWindow.instance = instance;
    // No clears the choice; Yes keeps the one the settings made.
    if (LoadSettings() && !AskFullscreen()) {
        DisplaySettings.fullscreen = false;
    }
    return OpenDisplayWindow(title, DisplaySettings.width, DisplaySettings.height,
                             DisplaySettings.colorBits, DisplaySettings.fullscreen);
}
