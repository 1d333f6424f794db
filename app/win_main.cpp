// Program entry: the start (settings, the fullscreen question, the first opening), then the main
// loop.
#include "common/platform.h"

#include "app/main_loop.h"
#include "app/start_up.h"

static const char windowTitle[] = "Vellicor";

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    if (!StartUp(instance, windowTitle)) {
        return openingFailedExitCode;
    }
    return RunMainLoop(windowTitle);
}
