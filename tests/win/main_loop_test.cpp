// The main loop on a real window and context, driven by messages posted between its passes:
// what each pass draws and swaps, and the order of the Scene's deletion and the closings.
#include "app/main_loop.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/display_window.h"
#include "app/settings.h"
#include "app/window_procedure.h"
#include "resources/bitmap_font.h"
#include "scene/scene.h"
#include "tests/win/message_recorder.h"

namespace {

// What the passes did, one word each: "frame" when a frame was drawn, "swap", "close" when the
// context was released after the Scene and its names were gone ("close-with-scene" otherwise),
// "open-window" or "open-fullscreen" and the client size when a new context was made current.
std::string loopLog;
const std::vector<std::string>* script = nullptr;
int passes = 0;
GLuint lastGlobe = 0;
GLuint lastLists = 0;
LONG modeChangeResult = DISP_CHANGE_SUCCESSFUL;

// No copy gives a negative time: a frame drawn since the last look leaves another value.
const float noFrame = -1.0f;

void NoteFrame() {
    if (copyTime != noFrame) {
        loopLog += "frame ";
        copyTime = noFrame;
    }
}

// Handles messages, as the loop would, until the window procedure has seen the window's new
// state; Wine tells of a minimizing or a restoring a little later.
void HandleMessagesUntilActive(bool active) {
    const DWORD start = GetTickCount();
    while (DisplayWindow.active != active && GetTickCount() - start < 10000) {
        MSG message;
        if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        } else {
            Sleep(1);
        }
    }
}

// Acts out one script step between passes; the messages reach the window in the next pass.
void Act(const std::string& step) {
    HWND window = DisplayWindow.window;
    if (step.find("esc") != std::string::npos) {
        PostMessageA(window, WM_KEYDOWN, VK_ESCAPE, 0);
    }
    if (step.find("resize") != std::string::npos) {
        SetWindowPos(window, nullptr, 0, 0, 500, 400, SWP_NOMOVE | SWP_NOZORDER);
    }
    if (step.find("f1") != std::string::npos) {
        PostMessageA(window, WM_KEYDOWN, VK_F1, 0);
    }
    if (step == "minimize") {
        ShowWindow(window, SW_MINIMIZE);
        HandleMessagesUntilActive(false);
    }
    if (step == "restore") {
        ShowWindow(window, SW_RESTORE);
        HandleMessagesUntilActive(true);
    }
    if (step == "quit") {
        PostQuitMessage(7);
    }
}

BOOL WINAPI RecordSwap(HDC dc) {
    NoteFrame();
    loopLog += "swap ";
    if (currentScene != nullptr) {
        lastGlobe = currentScene->globeTexture;
        lastLists = currentScene->font->listBase;
    }
    const int pass = passes++;
    if (pass < static_cast<int>(script->size())) {
        Act((*script)[pass]);
    } else if (pass == 50) {
        PostQuitMessage(99); // a loop that does not end by itself
    }
    return SwapBuffers(dc);
}

BOOL WINAPI RecordMakeCurrent(HDC dc, HGLRC context) {
    if (dc == nullptr && context == nullptr) {
        NoteFrame();
        // Still current here: the Scene must have released its names in this context.
        const bool sceneGone = currentScene == nullptr && glIsTexture(lastGlobe) == GL_FALSE &&
                               glIsList(lastLists) == GL_FALSE;
        loopLog += sceneGone ? "close " : "close-with-scene ";
    } else {
        RECT client = {};
        GetClientRect(DisplayWindow.window, &client);
        loopLog += DisplaySettings.fullscreen ? "open-fullscreen " : "open-window ";
        loopLog += std::to_string(client.right) + "x" + std::to_string(client.bottom) + " ";
    }
    return wglMakeCurrent(dc, context);
}

LONG WINAPI FakeModeChange(DEVMODEA* mode, DWORD) {
    return mode == nullptr ? DISP_CHANGE_SUCCESSFUL : modeChangeResult;
}

// The loop's seams replaced while it lives, the real calls back afterwards.
class RecordedLoop {
  public:
    explicit RecordedLoop(LONG modeChange) : realCalls(windowCalls) {
        windowCalls.makeCurrent = RecordMakeCurrent;
        swapBuffers = RecordSwap;
        changeDisplaySettings = FakeModeChange;
        modeChangeResult = modeChange;
    }
    ~RecordedLoop() {
        windowCalls = realCalls;
        swapBuffers = SwapBuffers;
        changeDisplaySettings = ChangeDisplaySettingsA;
        script = nullptr;
    }
    RecordedLoop(const RecordedLoop&) = delete;
    RecordedLoop& operator=(const RecordedLoop&) = delete;

  private:
    WindowCallsRecord realCalls;
};

bool ClassRegistered() {
    WNDCLASSEXA info = {};
    info.cbSize = sizeof(info);
    return GetClassInfoExA(GetModuleHandleA(nullptr), "OpenGL", &info) != 0;
}

TEST(MainLoop, EachPassDrawsSwapsAndRebuildsInItsOrder) {
    struct Case {
        const char* name;
        std::vector<std::string> script; // one step after each swap
        LONG modeChange;                 // what a fullscreen opening on F1 meets
        const char* log;
        int exitCode;
    };
    const Case cases[] = {
        {"Escape: drawn, not swapped, then closed",
         {"esc"},
         DISP_CHANGE_SUCCESSFUL,
         "frame swap frame close",
         0},
        {"minimized: swapped without drawing",
         {"minimize", "", "restore", "esc"},
         DISP_CHANGE_SUCCESSFUL,
         "frame swap swap swap frame swap frame close",
         0},
        {"F1: the Scene deleted, closed, reopened fullscreen at the configured size",
         {"resize f1", "", "esc"},
         DISP_CHANGE_SUCCESSFUL,
         "frame swap frame swap close open-fullscreen 800x600 frame swap frame close",
         0},
        {"F1 and Escape in one pass: one rebuild, then the end",
         {"esc f1"},
         DISP_CHANGE_SUCCESSFUL,
         "frame swap frame close open-fullscreen 800x600 close",
         0},
        {"WM_QUIT: its code", {"quit"}, DISP_CHANGE_SUCCESSFUL, "frame swap close", 7},
        {"F1 whose opening fails",
         {"f1"},
         DISP_CHANGE_BADMODE,
         "frame swap frame swap close",
         openingFailedExitCode},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageRecorder boxes;
        boxes.Answer({IDOK, IDNO, IDOK});
        DisplayWindow = DisplayWindowRecord();
        DisplayWindow.instance = GetModuleHandleA(nullptr);
        DisplaySettings = DisplaySettingsRecord();
        DisplaySettings.fullscreen = false;
        std::memset(KeyTable, 0, sizeof KeyTable);
        RecordedLoop recorded(c.modeChange);
        script = &c.script;
        passes = 0;

        ASSERT_TRUE(OpenDisplayWindow("Vellicor", 800, 600, 32, false));
        loopLog.clear();
        copyTime = noFrame;
        const int exitCode = RunMainLoop("Vellicor");
        EXPECT_EQ(loopLog, std::string(c.log) + " ") << "the passes";
        EXPECT_EQ(exitCode, c.exitCode);
        EXPECT_EQ(KeyTable[VK_F1], 0) << "F1 is cleared by its rebuild";
        EXPECT_EQ(currentScene, nullptr);
        EXPECT_EQ(DisplayWindow.window, nullptr);
        EXPECT_EQ(wglGetCurrentContext(), nullptr);

        // A refused opening leaves its class registered; the program ends there.
        if (ClassRegistered()) {
            DisplaySettings.fullscreen = false;
            CloseDisplayWindow();
        }
    }
}

} // namespace
