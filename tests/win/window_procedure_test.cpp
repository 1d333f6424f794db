// The window procedure, through real messages sent to a real window of its class.
#include "app/window_procedure.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "app/display_window.h"
#include "scene/scene.h"
#include "tests/win/gl_context.h"

namespace {

// Sends messages to a window whose class uses WindowProcedure, then checks the returned value and
// what changed in the globals KeyTable, DisplayWindow.active and currentScene. The window belongs
// to the test's own thread, so SendMessageA calls the procedure directly and its effects are
// visible on return. A WM_QUIT is different: it has to be fetched from the thread's queue. Each
// test gets a new window, a cleared key table, an active flag set to true and an emptied queue;
// currentScene is handled by the one test that sets it.
class WindowProcedureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        memset(KeyTable, 0, sizeof(KeyTable));
        DisplayWindow.active = true;
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = WindowProcedure;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "WindowProcedureTest";
        // A failed registration shows up as a null window in the assertion below.
        RegisterClassA(&windowClass);
        window = CreateWindowExA(0, "WindowProcedureTest", "test", WS_OVERLAPPEDWINDOW, 0, 0, 200,
                                 200, nullptr, nullptr, windowClass.hInstance, nullptr);
        ASSERT_NE(window, nullptr);
        DropWaitingMessages();
    }
    void TearDown() override {
        // The window goes first, because a class cannot be unregistered while a window of it
        // exists.
        DestroyWindow(window);
        UnregisterClassA("WindowProcedureTest", GetModuleHandleA(nullptr));
        // The queue belongs to the thread and outlives the window, so a leftover WM_QUIT would be
        // counted by a later test.
        DropWaitingMessages();
        DisplayWindow.active = true;
    }
    static void DropWaitingMessages() {
        MSG message;
        // PeekMessageA returns at once on an empty queue, where GetMessageA would block. Messages
        // are removed without being dispatched.
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
    }
    // Returns the exit code of a WM_QUIT waiting in the queue, or -1 when there is none.
    static int WaitingQuitCode() {
        MSG message;
        // Messages ahead of the quit are discarded, and the quit itself is consumed, so a second
        // call returns -1.
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                return static_cast<int>(message.wParam);
            }
        }
        return -1;
    }
    LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam = 0) {
        return SendMessageA(window, message, wParam, lParam);
    }
    HWND window = nullptr;
};

TEST_F(WindowProcedureTest, KeysAndButtonsSetAndClearTheirEntries) {
    struct Case {
        UINT down, up;
        WPARAM code;
        int entry;
    };
    // 255 is the highest code tried here. The button rows send 0 as code, so their entry must
    // follow from the message alone.
    const Case cases[] = {
        {WM_KEYDOWN, WM_KEYUP, VK_ESCAPE, VK_ESCAPE},
        {WM_KEYDOWN, WM_KEYUP, VK_F1, VK_F1},
        {WM_KEYDOWN, WM_KEYUP, 'L', 'L'},
        {WM_KEYDOWN, WM_KEYUP, VK_CONTROL, VK_CONTROL},
        {WM_KEYDOWN, WM_KEYUP, 255, 255},
        {WM_LBUTTONDOWN, WM_LBUTTONUP, 0, VK_LBUTTON},
        {WM_RBUTTONDOWN, WM_RBUTTONUP, 0, VK_RBUTTON},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(Send(c.down, c.code), 0);
        EXPECT_EQ(KeyTable[c.entry], 1);
        // A repeated key-down sets an entry that a reader cleared again.
        KeyTable[c.entry] = 0;
        Send(c.down, c.code);
        EXPECT_EQ(KeyTable[c.entry], 1);
        EXPECT_EQ(Send(c.up, c.code), 0);
        EXPECT_EQ(KeyTable[c.entry], 0);
    }
}

TEST_F(WindowProcedureTest, CodesBeyondTheTableAndSystemKeysChangeNothing) {
    unsigned char before[256];
    memcpy(before, KeyTable, sizeof(before));
    Send(WM_KEYDOWN, 256);
    // This is 0x10041: cut to 16 or 8 bits it would become 0x41 and wrongly set the entry of 'A'.
    // Likewise 256 cut to 8 bits would set entry 0.
    Send(WM_KEYDOWN, 0x10000 | 'A');
    // Windows reports F10 as a system key even without Alt.
    Send(WM_SYSKEYDOWN, VK_F10);
    Send(WM_SYSKEYDOWN, 'X', 1 << 29); // X with Alt
    EXPECT_EQ(memcmp(before, KeyTable, sizeof(before)), 0);
}

TEST_F(WindowProcedureTest, ActivationFollowsTheMinimizedHalfOnly) {
    // The low word holds the activation state and the high word the minimized flag. The calls pair
    // them in all four ways, so a procedure that read the low word would fail.
    EXPECT_EQ(Send(WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 1)), 0);
    EXPECT_FALSE(DisplayWindow.active);
    EXPECT_EQ(Send(WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0)), 0);
    EXPECT_TRUE(DisplayWindow.active);
    Send(WM_ACTIVATE, MAKEWPARAM(WA_CLICKACTIVE, 1));
    EXPECT_FALSE(DisplayWindow.active);
    // Another window taking the focus without minimizing this one keeps the demo drawing.
    Send(WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0));
    EXPECT_TRUE(DisplayWindow.active);
}

TEST_F(WindowProcedureTest, CloseRequestPostsQuitWithZeroAndKeepsTheWindow) {
    EXPECT_EQ(Send(WM_CLOSE, 0), 0);
    // The default processing of WM_CLOSE would have destroyed the window.
    EXPECT_TRUE(IsWindow(window));
    EXPECT_EQ(WaitingQuitCode(), 0);
}

// The system commands that reach the default processing: it hands each to the thread's CBT hook
// first, which keeps it here and stops its action.
std::vector<std::pair<WPARAM, LPARAM>> defaultCommands;

// A nonzero return blocks the command, so SC_MINIMIZE or SC_MOVE can be sent without minimizing
// the window or entering a modal move loop. Other hook codes are passed on. The record is a global
// because a hook procedure receives no pointer of the caller's.
LRESULT CALLBACK KeepCommand(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_SYSCOMMAND) {
        defaultCommands.push_back({wParam, lParam});
        return 1;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(WindowProcedureTest, ScreenSaverAndPowerDownAreSwallowedOtherCommandsGoToTheDefault) {
    struct Case {
        WPARAM command;
        LPARAM lParam;
        // True when the command must return 0 without reaching the hook. For example, 0xF14F
        // without its low four bits is 0xF140, SC_SCREENSAVE.
        bool swallowed;
    };
    // The low four bits of a command are the system's: they do not change which command it is.
    const Case cases[] = {
        {SC_SCREENSAVE, 0, true},
        {SC_SCREENSAVE | 0x1, 0, true},
        {SC_SCREENSAVE | 0xF, 0, true},
        {SC_MONITORPOWER, 1, true},
        {SC_MONITORPOWER, 2, true},
        {SC_MONITORPOWER, -1, true},
        {SC_MONITORPOWER | 0x2, 2, true},
        {SC_MONITORPOWER | 0xF, 2, true},
        // Every other command, the neighbours of those two among them, goes to DefWindowProcA as
        // it came.
        {SC_CLOSE, 0, false},
        {SC_MINIMIZE, 0, false},
        {SC_MAXIMIZE | 0x2, 0, false},
        {SC_RESTORE, 0, false},
        {SC_KEYMENU, ' ', false},
        {SC_MOVE | 0x2, MAKELPARAM(10, 20), false},
        {SC_TASKLIST, 0, false},
        {SC_HOTKEY, 0, false},
        {SC_DEFAULT, 0, false},
        {SC_CONTEXTHELP, 0, false},
    };
    // The destructor removes the hook however the test ends, so later tests get the real default
    // processing.
    struct Hook {
        HHOOK handle = SetWindowsHookExA(WH_CBT, KeepCommand, nullptr, GetCurrentThreadId());
        ~Hook() { UnhookWindowsHookEx(handle); }
    } hook;
    ASSERT_NE(hook.handle, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "command 0x" << std::hex << c.command);
        defaultCommands.clear();
        const LRESULT result = Send(WM_SYSCOMMAND, c.command, c.lParam);
        if (c.swallowed) {
            EXPECT_EQ(result, 0);
            EXPECT_TRUE(defaultCommands.empty()) << "the command reached the default processing";
        } else {
            EXPECT_EQ(defaultCommands.size(), 1u)
                << "the command did not reach the default processing";
            // EXPECT_EQ does not stop the test, so an empty record must not be indexed.
            if (!defaultCommands.empty()) {
                EXPECT_EQ(defaultCommands[0].first, c.command) << "the command as it came";
                EXPECT_EQ(defaultCommands[0].second, c.lParam);
            }
        }
    }
    // Confirms that the recorded commands were really stopped: SC_MINIMIZE did not minimize the
    // window and SC_CLOSE led to no WM_QUIT.
    EXPECT_FALSE(IsIconic(window));
    EXPECT_EQ(WaitingQuitCode(), -1);
}

TEST_F(WindowProcedureTest, CloseCommandEndsTheLoopThroughTheDefaultProcessing) {
    // The default processing of SC_CLOSE sends WM_CLOSE, which posts WM_QUIT with 0.
    Send(WM_SYSCOMMAND, SC_CLOSE);
    EXPECT_EQ(WaitingQuitCode(), 0);
}

TEST_F(WindowProcedureTest, OtherMessagesGetTheDefaultProcessing) {
    EXPECT_TRUE(Send(WM_SETTEXT, 0, reinterpret_cast<LPARAM>("renamed")));
    char text[32] = {};
    // For a window of the same process this sends WM_GETTEXT, so reading the title passes through
    // the procedure as well.
    GetWindowTextA(window, text, sizeof(text));
    EXPECT_STREQ(text, "renamed");
}

TEST_F(WindowProcedureTest, SizeIsDroppedWithoutSceneAndForwardedUnsignedWithOne) {
    currentScene = nullptr;
    EXPECT_EQ(Send(WM_SIZE, SIZE_RESTORED, MAKELPARAM(640, 480)), 0);

    // Created before the scene and destroyed at the end of the test, so the context outlives the
    // scene deleted below.
    GlContext context;
    ASSERT_TRUE(context.ok());
    Scene* scene = new Scene();
    ASSERT_EQ(sceneInitFailed, 0) << "the scene needs data/earth.bmp and data/font.bmp";
    currentScene = scene;
    // A height of zero must arrive unchanged, not be raised to 1 or dropped.
    EXPECT_EQ(Send(WM_SIZE, SIZE_RESTORED, MAKELPARAM(640, 0)), 0);
    EXPECT_EQ(scene->viewportWidth, 640);
    EXPECT_EQ(scene->viewportHeight, 0);
    // Read as signed 16-bit values these halves would be -1 and -32768; the scene must receive
    // 65535 and 32768.
    Send(WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(0xFFFF, 0x8000));
    EXPECT_EQ(scene->viewportWidth, 65535);
    EXPECT_EQ(scene->viewportHeight, 32768);
    // Cleared before the delete, so that a WM_SIZE arriving later finds no scene instead of a
    // freed one.
    currentScene = nullptr;
    delete scene;
}

} // namespace
