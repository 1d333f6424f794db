/*
 * Drives the program's own window and scene for the benchmark through the globals its main loop
 * uses. UseProgramSettings must come before OpenProgram, which reads the size and colour depth
 * from DisplaySettings; UseProgramKeys and ProgramFrame then need the scene to exist, and
 * CloseProgram ends it.
 */
#include "bench/run/program_frames.h"

#include "app/display_window.h"
#include "app/settings.h"
#include "app/window_procedure.h"
#include "bench/measure/swap_interval.h"
#include "common/platform.h"
#include "scene/scene.h"

const char windowTitle[] = "frame_bench";

double NowMs() {
    // The frequency is fixed while the system runs, so one query serves all calls. At 10,000,000
    // ticks a second, 25,000 ticks give 2.5 ms.
    static const double secondsPerTick = [] {
        LARGE_INTEGER frequency;
        QueryPerformanceFrequency(&frequency);
        return 1.0 / static_cast<double>(frequency.QuadPart);
    }();
    LARGE_INTEGER count;
    QueryPerformanceCounter(&count);
    return static_cast<double>(count.QuadPart) * secondsPerTick * 1000.0;
}

bool PumpMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            return false;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return true;
}

void UseProgramSettings() {
    DisplaySettings = DisplaySettingsRecord();
    DisplaySettings.width = 800;
    DisplaySettings.height = 600;
    DisplaySettings.colorBits = 32;
    DisplaySettings.fullscreen = false;
    DisplayWindow.instance = GetModuleHandleA(nullptr);
}

bool OpenProgram(const char* title) {
    return OpenDisplayWindow(title, DisplaySettings.width, DisplaySettings.height,
                             DisplaySettings.colorBits, false);
}

void CloseProgram() {
    // The reference's context may be current, and GL calls made while the scene is deleted must
    // reach the program's.
    wglMakeCurrent(DisplayWindow.deviceContext, DisplayWindow.renderingContext);
    delete currentScene;
    currentScene = nullptr;
    CloseDisplayWindow();
}

void UseProgramKeys(const FrameKeys& keys) {
    constexpr int keyH = 'H', keyT = 'T'; // a letter key's virtual-key code is its capital
    KeyTable[keyH] = keys.help ? 1 : 0;
    KeyTable[keyT] = keys.preview ? 1 : 0;
    DisplaySettings.english = keys.english ? 1 : 0;
    currentScene->wireframeOn = keys.wireframe;
    currentScene->lightingOn = !keys.unlit;
}

double ProgramFrame(int edge) {
    // The edge goes in through a global before the frame, and the copy's time comes out through
    // another after it.
    textureSize = edge;
    currentScene->DrawFrame();
    benchSwap(DisplayWindow.deviceContext);
    return copyTime;
}
