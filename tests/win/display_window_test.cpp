// The display window on a real display under Wine: openings in both modes, every failure of the
// mode change, a scene that fails, and closings after partial openings.
#include "app/display_window.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/settings.h"
#include "app/window_procedure.h"
#include "scene/scene.h"
#include "tests/fixtures/scratch_folder.h"
#include "tests/win/icon_pixels.h"
#include "tests/win/message_recorder.h"

namespace {

// One call of changeDisplaySettings as RecordModeChange saw it. A restoring call carries no
// record, so its size, fields and picture numbers stay 0 and only restore, flags and boxesBefore
// tell about it.
struct ModeChange {
    bool restore; // a call with no record: back to the user's mode
    DWORD size, fields, width, height, bits, flags;
    // How many message boxes had been shown when the call came. It places the mode change among
    // the messages: 0 means before any box, boxes().size() - 1 means just before the last one.
    size_t boxesBefore;
};

// In call order: an accepted fullscreen run leaves two entries, the request at index 0 and the
// restoring at index 1.
std::vector<ModeChange> modeChanges;
// The answer to calls that carry a record. Restoring calls ignore it and succeed, so a test can
// refuse the mode without also breaking the way back.
LONG modeChangeResult = DISP_CHANGE_SUCCESSFUL;
// The fake below is a plain function without a context argument, so it reaches the test's boxes
// through this pointer. It is read without a null check: SetUp fills it before the fake is
// installed, TearDown empties it after the real function is back.
MessageRecorder* recorder = nullptr;

// Takes the place of ChangeDisplaySettingsA and leaves the desktop's mode alone: a request for 640
// x 480 at 32 bits is written down and answered, not carried out.
LONG WINAPI RecordModeChange(DEVMODEA* mode, DWORD flags) {
    // Filled by position: restore, then five zeros for size to bits, then flags and the count of
    // boxes at this moment.
    ModeChange change = {mode == nullptr, 0, 0, 0, 0, 0, flags, recorder->boxes().size()};
    if (mode != nullptr) {
        change.size = mode->dmSize;
        change.fields = mode->dmFields;
        change.width = mode->dmPelsWidth;
        change.height = mode->dmPelsHeight;
        change.bits = mode->dmBitsPerPel;
    }
    modeChanges.push_back(change);
    return mode == nullptr ? DISP_CHANGE_SUCCESSFUL : modeChangeResult;
}

// The window and context calls, each logged by name; the one named in failingCall reports
// failure. Closing calls still do their work first, so that nothing outlives the test.
std::string failingCall;
// The names in call order, compared as one string by the failing-call test. Releasing the context
// has a name of its own, "wglMakeCurrent(none)".
std::vector<std::string> calls;

// Logs first and compares after, so the failing call is in the log too. An empty failingCall
// equals none of the names, and then every call goes through to the system.
bool Fails(const char* name) {
    calls.push_back(name);
    return failingCall == name;
}

// The opening fakes skip the real call when they are to fail. Nothing is created then, so the code
// under test has nothing of that step to give back, as after a genuine failure.
HWND WINAPI FakeCreateWindowEx(DWORD extendedStyle, LPCSTR className, LPCSTR title, DWORD style,
                               int x, int y, int width, int height, HWND parent, HMENU menu,
                               HINSTANCE instance, LPVOID data) {
    return Fails("CreateWindowExA") ? nullptr
                                    : CreateWindowExA(extendedStyle, className, title, style, x, y,
                                                      width, height, parent, menu, instance, data);
}
HDC WINAPI FakeGetDC(HWND window) {
    return Fails("GetDC") ? nullptr : GetDC(window);
}
// Copies of the descriptors as they were passed in. SetUp does not clear this list, so a test that
// counts its entries has to clear it first.
std::vector<PIXELFORMATDESCRIPTOR> askedFormats;

// The descriptor is kept before the outcome is decided, so a failing choice is recorded as well.
int WINAPI FakeChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* format) {
    askedFormats.push_back(*format);
    return Fails("ChoosePixelFormat") ? 0 : ChoosePixelFormat(dc, format);
}
BOOL WINAPI FakeSetPixelFormat(HDC dc, int index, const PIXELFORMATDESCRIPTOR* format) {
    return Fails("SetPixelFormat") ? FALSE : SetPixelFormat(dc, index, format);
}
HGLRC WINAPI FakeCreateContext(HDC dc) {
    return Fails("wglCreateContext") ? nullptr : wglCreateContext(dc);
}
bool sceneAtRelease = false; // a Scene was still there when the context was released

// wglMakeCurrent serves two steps: with both handles null it releases the context, otherwise it
// makes one current. Each is logged under its own name, so a test can fail one and leave the other
// working.
BOOL WINAPI FakeMakeCurrent(HDC dc, HGLRC context) {
    if (dc == nullptr && context == nullptr) {
        // Read before the real release, because the question is whether the scene was deleted
        // while its context was still current.
        sceneAtRelease = currentScene != nullptr;
        // The release is done even when failure is to be reported. A case that fails here would
        // otherwise leave a current context behind for the next one.
        const BOOL released = wglMakeCurrent(nullptr, nullptr);
        return Fails("wglMakeCurrent(none)") ? FALSE : released;
    }
    return Fails("wglMakeCurrent") ? FALSE : wglMakeCurrent(dc, context);
}
// Like the other closing fakes, it passes on the real result unless this call is the one to fail,
// so a genuine failure of the system is seen as well.
BOOL WINAPI FakeDeleteContext(HGLRC context) {
    const BOOL deleted = wglDeleteContext(context);
    return Fails("wglDeleteContext") ? FALSE : deleted;
}
int WINAPI FakeReleaseDC(HWND window, HDC dc) {
    const int released = ReleaseDC(window, dc);
    return Fails("ReleaseDC") ? 0 : released;
}
BOOL WINAPI FakeDestroyWindow(HWND window) {
    const BOOL destroyed = DestroyWindow(window);
    return Fails("DestroyWindow") ? FALSE : destroyed;
}
BOOL WINAPI FakeUnregisterClass(LPCSTR name, HINSTANCE instance) {
    const BOOL unregistered = UnregisterClassA(name, instance);
    return Fails("UnregisterClassA") ? FALSE : unregistered;
}

// Filled by position, so the order has to follow the members of WindowCallsRecord. Swapping two
// entries of the same signature would compile and send calls to the wrong fake.
const WindowCallsRecord fakeWindowCalls = {
    FakeCreateWindowEx, FakeGetDC,          FakeChoosePixelFormat, FakeSetPixelFormat,
    FakeCreateContext,  FakeMakeCurrent,    FakeDeleteContext,     FakeReleaseDC,
    FakeDestroyWindow,  FakeUnregisterClass};

// Puts a space between names but none in front: "GetDC" and "ReleaseDC" give "GetDC ReleaseDC", an
// empty list gives an empty string. One string makes a wrong order readable in a failed
// comparison.
std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        text += (text.empty() ? "" : " ") + name;
    }
    return text;
}

// Asks the system, not the program's own record. The module handle is fetched anew because a
// closing that cannot unregister the class sets DisplayWindow.instance to null.
bool ClassRegistered() {
    WNDCLASSEXA info = {};
    info.cbSize = sizeof(info);
    return GetClassInfoExA(GetModuleHandleA(nullptr), "OpenGL", &info) != 0;
}

// Returns the cursor display counter without changing it.
int CursorCounter() {
    // ShowCursor returns the counter after its change. From 0, the first call makes it 1 and the
    // second brings it back and returns 0, the value at the start.
    ShowCursor(TRUE);
    return ShowCursor(FALSE);
}

// Compares both sides: the handles the program holds must be null, and the system must know no
// window of the class, no class and no current context. The instance is left out, since it differs
// between closings.
void ExpectNothingLeft() {
    EXPECT_EQ(DisplayWindow.window, nullptr);
    EXPECT_EQ(DisplayWindow.deviceContext, nullptr);
    EXPECT_EQ(DisplayWindow.renderingContext, nullptr);
    EXPECT_EQ(currentScene, nullptr);
    EXPECT_EQ(FindWindowA("OpenGL", nullptr), nullptr);
    EXPECT_FALSE(ClassRegistered());
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
}

// Puts the recording functions in place of the real ones around each test and resets the globals
// that the opening and closing work on, so that no test sees what another left in them.
class DisplayWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        recorder = &messages;
        // The window, settings and scene state are globals of the process, so defaults have to be
        // written back by hand; the instance is then set, as the opening needs it.
        DisplayWindow = DisplayWindowRecord();
        DisplayWindow.instance = GetModuleHandleA(nullptr);
        DisplaySettings = DisplaySettingsRecord();
        modeChanges.clear();
        modeChangeResult = DISP_CHANGE_SUCCESSFUL;
        changeDisplaySettings = RecordModeChange;
        // Saved before the next line overwrites it; TearDown puts this copy back.
        realWindowCalls = windowCalls;
        windowCalls = fakeWindowCalls;
        failingCall.clear();
        calls.clear();
        sceneInitFailed = 0;
    }
    // Also cleans up after an ASSERT that left a test half way with a window open. The scene goes
    // first, while its context is current, and the real functions return only after the closing,
    // so a mode change made by it is still recorded instead of reaching the desktop.
    void TearDown() override {
        delete currentScene;
        currentScene = nullptr;
        // A closing with nothing held shows a box about the class, so it is skipped then. The
        // class is asked about too, because a refused mode change leaves it registered without a
        // window.
        if (DisplayWindow.window != nullptr || ClassRegistered()) {
            CloseDisplayWindow();
        }
        changeDisplaySettings = ChangeDisplaySettingsA;
        windowCalls = realWindowCalls;
        sceneInitFailed = 0;
        recorder = nullptr;
    }
    // Ends an opening that succeeded, in the order the main loop uses.
    void Close() {
        // The scene has to go before CloseDisplayWindow releases the context. The pointer is set
        // to null by hand because delete leaves it unchanged and ExpectNothingLeft looks at it.
        delete currentScene;
        currentScene = nullptr;
        CloseDisplayWindow();
    }
    MessageRecorder messages;
    WindowCallsRecord realWindowCalls = {};
};

// Follows one windowed opening from the size and styles through the class, context and pixel
// format to the closing.
TEST_F(DisplayWindowTest, WindowedOpeningGivesTheClientSizeAtTheOriginAndClosesCleanly) {
    // Taken before the opening, which hides the cursor by lowering the counter by one; the closing
    // has to bring it back to this value.
    const int cursorBefore = CursorCounter();
    ASSERT_TRUE(OpenDisplayWindow("Vellicor", 800, 600, 16, false));
    EXPECT_TRUE(messages.boxes().empty());
    EXPECT_TRUE(modeChanges.empty());
    EXPECT_FALSE(DisplaySettings.fullscreen);

    HWND window = DisplayWindow.window;
    RECT outer, client;
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    EXPECT_EQ(outer.left, 0);
    EXPECT_EQ(outer.top, 0);
    // A client rectangle starts at 0, 0, so its right and bottom are the width and height. The
    // outer window is larger by its frame.
    EXPECT_EQ(client.right, 800);
    EXPECT_EQ(client.bottom, 600);
    const LONG style = GetWindowLongA(window, GWL_STYLE);
    const LONG wanted = WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_VISIBLE;
    // Checks that the wanted bits are all there and lets the system add others.
    EXPECT_EQ(style & wanted, wanted);
    // The layered bit is masked out, so the comparison holds whether or not it is set; the other
    // extended bits must match exactly.
    EXPECT_EQ(GetWindowLongA(window, GWL_EXSTYLE) & ~WS_EX_LAYERED,
              WS_EX_APPWINDOW | WS_EX_WINDOWEDGE);
    char caption[32] = {};
    GetWindowTextA(window, caption, sizeof(caption));
    EXPECT_STREQ(caption, "Vellicor");

    WNDCLASSEXA info = {};
    info.cbSize = sizeof(info);
    ASSERT_TRUE(GetClassInfoExA(DisplayWindow.instance, "OpenGL", &info));
    EXPECT_EQ(info.style, static_cast<UINT>(CS_OWNDC | CS_HREDRAW | CS_VREDRAW));
    EXPECT_EQ(info.hCursor, nullptr);
    EXPECT_EQ(info.hbrBackground, nullptr);
    EXPECT_EQ(info.hIcon, LoadIconA(nullptr, MAKEINTRESOURCEA(32517))) << "the system's logo icon";
    EXPECT_EQ(info.lpfnWndProc, WindowProcedure);

    // The class has CS_OWNDC, which gives the window one device context for its whole life. GetDC
    // therefore returns the same handle again and the two can be compared.
    EXPECT_EQ(DisplayWindow.deviceContext, GetDC(window));
    EXPECT_EQ(wglGetCurrentContext(), DisplayWindow.renderingContext);
    EXPECT_NE(currentScene, nullptr);
    EXPECT_EQ(CursorCounter(), cursorBefore - 1);
    PIXELFORMATDESCRIPTOR format = {};
    DescribePixelFormat(DisplayWindow.deviceContext, GetPixelFormat(DisplayWindow.deviceContext),
                        sizeof(format), &format);
    EXPECT_TRUE(format.dwFlags & PFD_DOUBLEBUFFER);
    EXPECT_TRUE(format.dwFlags & PFD_SUPPORT_OPENGL);
    // ChoosePixelFormat gives the nearest format the system has, so the depth buffer may be deeper
    // than the 16 bits asked for.
    EXPECT_GE(format.cDepthBits, 16);

    Close();
    EXPECT_TRUE(messages.boxes().empty());
    // The handle was kept in a local variable, as DisplayWindow.window is null after the closing
    // and could not show that the real window is gone.
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(CursorCounter(), cursorBefore);
    EXPECT_EQ(DisplayWindow.instance, GetModuleHandleA(nullptr));
    ExpectNothingLeft();
}

// The bytes of the image of the given edge in an .ico file (as an icon resource holds them), or
// none.
std::vector<BYTE> IcoFileImage(const char* path, int edge) {
    // A file that cannot be opened gives an empty result, the same as a file without a fitting
    // image; the caller has to check for it.
    FILE* file = fopen(path, "rb");
    if (file == nullptr) {
        return {};
    }
    std::vector<BYTE> ico;
    BYTE chunk[4096];
    // Reads until fread returns 0, so the size need not be known beforehand and a short last chunk
    // adds only the bytes it got.
    for (size_t got; (got = fread(chunk, 1, sizeof chunk, file)) > 0;) {
        ico.insert(ico.end(), chunk, chunk + got);
    }
    fclose(file);
    // The numbers are stored low byte first: the bytes 0x28, 0x01 give 0x28 + 0x100 = 296. Neither
    // helper checks its range, so the callers must know that the bytes are there.
    const auto word = [&](size_t at) { return ico[at] | ico[at + 1] << 8; };
    const auto dword = [&](size_t at) { return static_cast<DWORD>(word(at) | word(at + 2) << 16); };
    // A 6-byte header (reserved, type, count), then 16 bytes an image: width, height, colours,
    // reserved, planes, bits, size, offset.
    const size_t count = ico.size() >= 6 ? word(4) : 0;
    // Two images have entries at 6 and 22, and the loop ends at 6 + 16 * 2 = 38. The first
    // condition also stops it when the file is shorter than its count claims, which keeps the
    // reads of each entry inside the file.
    for (size_t entry = 6; entry + 16 <= ico.size() && entry < 6 + 16 * count; entry += 16) {
        const DWORD size = dword(entry + 8);
        const DWORD offset = dword(entry + 12);
        // The offset is compared first, so the unsigned subtraction after it cannot wrap round.
        // Comparing size with what is left also avoids adding two large numbers that could
        // overflow. Width and height are single bytes, so an edge above 255 matches no entry.
        if (ico[entry] == edge && ico[entry + 1] == edge && offset <= ico.size() &&
            size <= ico.size() - offset) {
            return std::vector<BYTE>(ico.begin() + offset, ico.begin() + offset + size);
        }
    }
    return {};
}

// The title bar and the task bar show the class's small icon: icon 103 at the system's small
// size, its own 16 x 16 image, not the 32 x 32 one that LoadIconA gives.
TEST_F(DisplayWindowTest, SmallIconIsTheSixteenPixelImageOfTheProgramIcon) {
    ASSERT_TRUE(OpenDisplayWindow("Vellicor", 800, 600, 16, false));
    const IconPixels small(
        reinterpret_cast<HICON>(GetClassLongPtrA(DisplayWindow.window, GCLP_HICONSM)));
    ASSERT_FALSE(small.colour.empty()) << "the class has no small icon in colour";
    EXPECT_EQ(small.width, GetSystemMetrics(SM_CXSMICON)) << "small icon width";
    EXPECT_EQ(small.height, GetSystemMetrics(SM_CYSMICON)) << "small icon height";
    // The image looked up below is the 16 x 16 one, so another system size would make the
    // comparison meaningless; the test stops here instead.
    ASSERT_EQ(small.width, 16) << "the small icon size under Wine";
    ASSERT_EQ(small.height, 16) << "the small icon size under Wine";

    const std::vector<BYTE> image = IcoFileImage("app/vellicor.ico", 16);
    ASSERT_FALSE(image.empty()) << "no 16x16 image in app/vellicor.ico";
    HICON drawn = IconFromImage(image.data(), static_cast<DWORD>(image.size()), 16);
    const IconPixels wanted(drawn);
    // The icon is destroyed before the comparison, which works on the pixels held in wanted and
    // not on the handle.
    DestroyIcon(drawn);
    // Equal sizes are required before the loop, which uses one index for both pictures.
    ASSERT_EQ(wanted.colour.size(), small.colour.size()) << "the 16x16 image of app/vellicor.ico";
    size_t colourDiffers = 0;
    size_t maskDiffers = 0;
    for (size_t i = 0; i < small.colour.size(); ++i) {
        // Each comparison adds 0 or 1, so a wrong icon is reported as one number and not as a line
        // for each pixel.
        colourDiffers += small.colour[i] != wanted.colour[i];
        maskDiffers += small.mask[i] != wanted.mask[i];
    }
    EXPECT_EQ(colourDiffers, 0u) << "pixels whose colour differs from the 16x16 image";
    EXPECT_EQ(maskDiffers, 0u) << "pixels whose mask differs from the 16x16 image";
    Close();
}

// Icon 103 is loaded once a run: a load at every opening would be a new icon each F1, which the
// class never destroys. So every opening gives the class the same small icon, still an icon.
TEST_F(DisplayWindowTest, EveryOpeningOfARunGivesTheClassTheSameSmallIcon) {
    std::vector<HICON> icons;
    // Goes from window to fullscreen and back, so the icon is compared across a change of mode in
    // both directions.
    for (bool fullscreen : {false, true, false}) {
        ASSERT_TRUE(OpenDisplayWindow("Vellicor", 800, 600, 16, fullscreen));
        icons.push_back(
            reinterpret_cast<HICON>(GetClassLongPtrA(DisplayWindow.window, GCLP_HICONSM)));
        Close();
    }
    ICONINFO info = {};
    // GetIconInfo fails for a destroyed icon. Asked after three closings, it shows that no closing
    // destroyed the shared one.
    ASSERT_TRUE(GetIconInfo(icons[0], &info)) << "the first opening's small icon";
    // GetIconInfo creates these two bitmaps for the caller, who has to delete them.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    for (size_t i = 1; i < icons.size(); ++i) {
        EXPECT_EQ(icons[i], icons[0]) << "opening " << i + 1 << " loaded icon 103 again";
    }
}

// The desktop keeps its size, since the mode change is only recorded; what is checked is the
// request, the window made for it and the restoring call.
TEST_F(DisplayWindowTest, FullscreenOpeningAsksForTheModeAndGivesItBackAtTheClosing) {
    ASSERT_TRUE(OpenDisplayWindow("Vellicor", 640, 480, 32, true));
    EXPECT_TRUE(DisplaySettings.fullscreen);
    ASSERT_EQ(modeChanges.size(), 1u);
    const ModeChange& change = modeChanges[0];
    EXPECT_FALSE(change.restore);
    EXPECT_EQ(change.size, 148u);
    EXPECT_EQ(change.fields, static_cast<DWORD>(DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT));
    EXPECT_EQ(change.width, 640u);
    EXPECT_EQ(change.height, 480u);
    EXPECT_EQ(change.bits, 32u);
    EXPECT_EQ(change.flags, static_cast<DWORD>(CDS_FULLSCREEN));

    RECT outer;
    GetWindowRect(DisplayWindow.window, &outer);
    EXPECT_EQ(outer.left, 0);
    EXPECT_EQ(outer.top, 0);
    // GetWindowRect gives screen coordinates. With the corner at 0, 0 the right and bottom equal
    // the width and height, and without a frame that is the whole picture.
    EXPECT_EQ(outer.right, 640);
    EXPECT_EQ(outer.bottom, 480);
    const LONG style = GetWindowLongA(DisplayWindow.window, GWL_STYLE);
    EXPECT_TRUE(style & WS_POPUP);
    // True if even one of these bits is set, so each part of a frame is ruled out, not just the
    // complete caption.
    EXPECT_FALSE(style & (WS_CAPTION | WS_THICKFRAME | WS_SYSMENU));
    EXPECT_EQ(GetWindowLongA(DisplayWindow.window, GWL_EXSTYLE) & ~WS_EX_LAYERED, WS_EX_APPWINDOW);

    Close();
    ASSERT_EQ(modeChanges.size(), 2u);
    EXPECT_TRUE(modeChanges[1].restore);
    EXPECT_EQ(modeChanges[1].flags, 0u);
    ExpectNothingLeft();
}

// Runs the opening once for each refusal and answers No to the offer of a window. Each round ends
// with a closing, since the class left registered would make the next opening fail at its first
// step.
TEST_F(DisplayWindowTest, EachRefusedModeChangeShowsItsMessageAndNoEndsTheOpening) {
    const char* caption = "Chyba pri inicializacii grafickeho rezimu";
    struct Case {
        LONG result;
        const char* message; // null: the question alone
    };
    const Case cases[] = {
        {DISP_CHANGE_RESTART,
         "The computer must be restarted in order for the graphics mode to work."},
        {DISP_CHANGE_BADFLAGS, "An invalid set of flags was passed in."},
        {DISP_CHANGE_BADMODE, "The graphics mode is not supported."},
        {DISP_CHANGE_FAILED, "The display driver failed the specified graphics mode."},
        {DISP_CHANGE_NOTUPDATED, nullptr},
        {DISP_CHANGE_BADPARAM, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        messages.Clear();
        // One answer for each box of the longest case: OK to the reason, No to the question, OK to
        // the notice that the program ends.
        messages.Answer({IDOK, IDNO, IDOK});
        modeChangeResult = c.result;
        EXPECT_FALSE(OpenDisplayWindow("Vellicor", 800, 600, 16, true));

        // Three boxes where the result has a message of its own, two for DISP_CHANGE_NOTUPDATED
        // and DISP_CHANGE_BADPARAM. The order matters, as the boxes are compared by index.
        std::vector<RecordedBox> expected;
        if (c.message != nullptr) {
            expected.push_back({c.message, caption, MB_OK | MB_ICONERROR, nullptr});
        }
        expected.push_back({"Chyba pri inicializacii grafickeho rezimu. Chcete pokracovat v okne?",
                            "Chyba", MB_YESNO | MB_ICONEXCLAMATION, nullptr});
        expected.push_back({"Program se uzavrie.", "ERROR", MB_OK | MB_ICONERROR, nullptr});
        ASSERT_EQ(messages.boxes().size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(messages.boxes()[i].text, expected[i].text);
            EXPECT_EQ(messages.boxes()[i].caption, expected[i].caption);
            EXPECT_EQ(messages.boxes()[i].flags, expected[i].flags);
            EXPECT_EQ(messages.boxes()[i].owner, nullptr);
        }
        // The class stays registered and nothing else exists; the closing takes the class away
        // without a message and leaves the display mode alone.
        EXPECT_TRUE(ClassRegistered());
        EXPECT_EQ(DisplayWindow.window, nullptr);
        EXPECT_TRUE(DisplaySettings.fullscreen);
        // The refused opening leaves the flag true although no mode was changed. It is cleared so
        // that the closing has no mode to give back.
        DisplaySettings.fullscreen = false;
        messages.Clear();
        CloseDisplayWindow();
        EXPECT_TRUE(messages.boxes().empty());
        EXPECT_FALSE(ClassRegistered());
    }
}

TEST_F(DisplayWindowTest, YesToTheQuestionGoesOnInAWindowAndTheClosingKeepsTheMode) {
    modeChangeResult = DISP_CHANGE_BADMODE;
    // OK to the box that names the reason, then Yes to the question.
    messages.Answer({IDOK, IDYES});
    ASSERT_TRUE(OpenDisplayWindow("Vellicor", 800, 600, 16, true));
    EXPECT_EQ(messages.boxes().size(), 2u);
    // The flag has to change with the answer, because the closing goes by it when it decides
    // whether to restore the mode.
    EXPECT_FALSE(DisplaySettings.fullscreen);
    RECT client;
    GetClientRect(DisplayWindow.window, &client);
    EXPECT_EQ(client.right, 800);
    EXPECT_EQ(client.bottom, 600);
    EXPECT_TRUE(GetWindowLongA(DisplayWindow.window, GWL_STYLE) & WS_CAPTION);
    Close();
    // The single entry is the refused request. A restoring call here would act on a mode that was
    // never set.
    EXPECT_EQ(modeChanges.size(), 1u); // no restoring call
    ExpectNothingLeft();
}

// Fails one window call at a time, in the opening or in the closing, and compares the full order
// of calls. All cases open in fullscreen, so the way back to the desktop's mode is checked with
// each of them.
TEST_F(DisplayWindowTest, EachFailingWindowCallShowsItsMessageAndLeavesNothing) {
    // The complete closing: context released, context deleted, device context released, window
    // destroyed, class unregistered. Each step needs what the later ones take away.
    const char* closing = "wglMakeCurrent(none) wglDeleteContext ReleaseDC DestroyWindow "
                          "UnregisterClassA";
    struct Case {
        const char* call;
        bool whileOpening;
        const char* text;
        const char* calls; // every window call made, in order, opening and closing
    };
    // In the opening cases the log runs on into the clean-up, which gives back just what was
    // obtained. When GetDC fails there is no ReleaseDC; when wglCreateContext fails there is a
    // ReleaseDC but no release or deletion of a context.
    const Case cases[] = {
        {"CreateWindowExA", true, "Chyba pri tvorbe okna.", "CreateWindowExA UnregisterClassA"},
        {"GetDC", true, "Nejde vytvorit GL Device Context.",
         "CreateWindowExA GetDC DestroyWindow UnregisterClassA"},
        {"ChoosePixelFormat", true, "Nejde n\xE1jst PixelFormat.",
         "CreateWindowExA GetDC ChoosePixelFormat ReleaseDC DestroyWindow UnregisterClassA"},
        {"SetPixelFormat", true, "Nejde nastavit PixelFormat.",
         "CreateWindowExA GetDC ChoosePixelFormat SetPixelFormat ReleaseDC DestroyWindow "
         "UnregisterClassA"},
        {"wglCreateContext", true, "Nejde vytvorit GL Rendering Context.",
         "CreateWindowExA GetDC ChoosePixelFormat SetPixelFormat wglCreateContext ReleaseDC "
         "DestroyWindow UnregisterClassA"},
        {"wglMakeCurrent", true, "Nejde aktivovat GL Rendering Context.",
         "CreateWindowExA GetDC ChoosePixelFormat SetPixelFormat wglCreateContext wglMakeCurrent "
         "wglMakeCurrent(none) wglDeleteContext ReleaseDC DestroyWindow UnregisterClassA"},
        {"wglMakeCurrent(none)", false, "DC a RC chyba.", closing},
        {"wglDeleteContext", false, "Chyba: Delete Rendering Context.", closing},
        {"ReleaseDC", false, "Chyba: Uvolnenia Device Context.", closing},
        {"DestroyWindow", false, "Chyba: hWnd.", closing},
        {"UnregisterClassA", false, "Nejde odregistrovat okno.", closing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        messages.Clear();
        modeChanges.clear();
        calls.clear();
        failingCall = c.call;
        // Set for each case, because a closing that cannot unregister the class leaves it null.
        DisplayWindow.instance = GetModuleHandleA(nullptr);
        const bool opened = OpenDisplayWindow("Vellicor", 640, 480, 32, true);
        EXPECT_EQ(opened, !c.whileOpening) << "the opening's result";
        if (opened) {
            EXPECT_TRUE(messages.boxes().empty());
            // Drops the calls of the successful opening so that the log holds the closing alone,
            // as the expected string does. modeChanges is kept, since it must show the request and
            // the restoring together.
            calls.clear();
            Close();
        }
        // A context that never became current cannot be released either: the closing says so
        // before the opening's own message.
        const bool neverCurrent = failingCall == "wglMakeCurrent";
        // With wglMakeCurrent failing, the fake skipped the real call, so the real release finds
        // no current context. That adds a box in front of the opening's own.
        ASSERT_EQ(messages.boxes().size(), neverCurrent ? 2u : 1u)
            << "the boxes for the failing " << c.call;
        if (neverCurrent) {
            EXPECT_EQ(messages.boxes()[0].text, "DC a RC chyba.");
            EXPECT_EQ(messages.boxes()[0].flags, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
        }
        // The last box is the one the case is about, with or without the extra one before it.
        const RecordedBox& box = messages.boxes().back();
        EXPECT_EQ(box.text, c.text);
        EXPECT_EQ(box.caption, "ERROR");
        // The icon tells the two kinds apart: an exclamation mark for a failed opening, the
        // information sign for a failed closing step.
        EXPECT_EQ(box.flags, static_cast<UINT>(MB_OK | (c.whileOpening ? MB_ICONEXCLAMATION
                                                                       : MB_ICONINFORMATION)));
        EXPECT_EQ(box.owner, nullptr);
        EXPECT_EQ(Joined(calls), c.calls) << "a failure stops no later closing step";
        // The desktop's mode came back, before the opening's message.
        ASSERT_EQ(modeChanges.size(), 2u);
        EXPECT_TRUE(modeChanges[1].restore);
        // Checked for opening failures alone; for a failing closing step the test asks that the
        // mode came back, not when.
        if (c.whileOpening) {
            EXPECT_EQ(modeChanges[1].boxesBefore, 0u) << "mode restored before any message";
        }
        const bool classFailed = failingCall == "UnregisterClassA";
        EXPECT_EQ(DisplayWindow.instance, classFailed ? nullptr : GetModuleHandleA(nullptr))
            << "the instance is forgotten only when the class cannot be unregistered";
        // Holds for failed closing steps too, because the fakes do the real work before they
        // report failure.
        ExpectNothingLeft();
    }
}

// Opens with two colour depths one after the other. A descriptor filled anew each time would
// differ in cColorBits between them.
TEST_F(DisplayWindowTest, EveryOpeningOfARunAsksForTheSamePixelFormat) {
    // Earlier tests in the same run have added their own descriptors, and exactly two are expected
    // below.
    askedFormats.clear();
    for (int colorBits : {24, 16}) {
        ASSERT_TRUE(OpenDisplayWindow("Vellicor", 800, 600, colorBits, false));
        Close();
    }
    ASSERT_EQ(askedFormats.size(), 2u);
    // The structure is 40 bytes without padding, so memcmp compares every field, also those left
    // at zero.
    EXPECT_EQ(memcmp(&askedFormats[0], &askedFormats[1], sizeof(PIXELFORMATDESCRIPTOR)), 0)
        << "the descriptor is filled at the run's first opening and never again";
    PIXELFORMATDESCRIPTOR expected = {};
    expected.nSize = 40;
    expected.nVersion = 1;
    expected.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    expected.iPixelType = PFD_TYPE_RGBA;
    expected.cColorBits = askedFormats[0].cColorBits; // the depth of the run's first opening
    expected.cDepthBits = 16;
    expected.iLayerType = PFD_MAIN_PLANE;
    EXPECT_EQ(memcmp(&askedFormats[0], &expected, sizeof(expected)), 0)
        << "the descriptor's fields";
    // The expected depth was copied from the recorded descriptor, so the comparison above cannot
    // show that one was set at all; this line does.
    EXPECT_NE(askedFormats[0].cColorBits, 0);
}

TEST_F(DisplayWindowTest, FailedSceneIsDeletedThenTheWindowClosedThenTheMessageShown) {
    // A folder without data/ makes the scene fail for real.
    sceneAtRelease = false;
    {
        // The scene opens its pictures by relative paths such as data/earth.bmp, so entering an
        // empty folder is enough to make them missing. The block keeps the folder just for the
        // opening.
        ScratchFolder empty;
        empty.Enter();
        EXPECT_FALSE(OpenDisplayWindow("Vellicor", 800, 600, 16, true));
    }
    EXPECT_FALSE(sceneAtRelease) << "the failed Scene is deleted while its context is current";

    // At least the loader's box about the picture and the scene's box. The exact number is left
    // open, so the checks below use the first and the last.
    ASSERT_GE(messages.boxes().size(), 2u);
    const RecordedBox& last = messages.boxes().back();
    EXPECT_EQ(last.text, "Chyba pri vytvarani sceny.");
    EXPECT_EQ(last.caption, "ERROR");
    EXPECT_EQ(last.flags, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
    EXPECT_EQ(messages.boxes()[0].caption, "data/earth.bmp");
    // The display mode came back before the scene's message was shown.
    ASSERT_EQ(modeChanges.size(), 2u);
    EXPECT_TRUE(modeChanges[1].restore);
    // All boxes but the last had been shown when the mode came back: with two boxes the value is
    // 1.
    EXPECT_EQ(modeChanges[1].boxesBefore, messages.boxes().size() - 1);
    EXPECT_NE(sceneInitFailed, 0);
    ExpectNothingLeft();
}

// Registering the class is the first step, before the mode change and the window, so a failure
// there must leave both untouched.
TEST_F(DisplayWindowTest, ClassThatCannotBeRegisteredEndsTheOpeningAtOnce) {
    WNDCLASSEXA taken = {};
    taken.cbSize = sizeof(taken);
    taken.lpfnWndProc = DefWindowProcA;
    taken.hInstance = DisplayWindow.instance;
    taken.lpszClassName = "OpenGL";
    // Takes the name "OpenGL" for the same instance, which makes the program's own registration
    // fail for real; no fake covers that call.
    ASSERT_NE(RegisterClassExA(&taken), 0);
    EXPECT_FALSE(OpenDisplayWindow("Vellicor", 800, 600, 16, true));
    ASSERT_EQ(messages.boxes().size(), 1u);
    EXPECT_EQ(messages.boxes()[0].text, "Chyba pri registracii triedy okna.");
    EXPECT_EQ(messages.boxes()[0].caption, "ERROR");
    EXPECT_EQ(messages.boxes()[0].flags, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
    EXPECT_TRUE(modeChanges.empty());
    EXPECT_EQ(DisplayWindow.window, nullptr);
    // The class belongs to the test, which has to remove it. Left registered, it would make
    // TearDown run a closing and block the name for later tests.
    UnregisterClassA("OpenGL", DisplayWindow.instance);
}

// The steps for the context, the device context and the window are skipped because their handles
// are null. Unregistering is tried regardless, fails as no class exists, and gives the one box.
TEST_F(DisplayWindowTest, ClosingWithNothingHeldReportsOnlyTheClassAndForgetsTheInstance) {
    DisplaySettings.fullscreen = false;
    CloseDisplayWindow();
    ASSERT_EQ(messages.boxes().size(), 1u);
    EXPECT_EQ(messages.boxes()[0].text, "Nejde odregistrovat okno.");
    EXPECT_EQ(messages.boxes()[0].caption, "ERROR");
    EXPECT_EQ(messages.boxes()[0].flags, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
    EXPECT_EQ(DisplayWindow.instance, nullptr);
}

TEST_F(DisplayWindowTest, ReopeningAfterClosingWorksAndGivesANewWindow) {
    ASSERT_TRUE(OpenDisplayWindow("Vellicor", 800, 600, 16, false));
    HWND first = DisplayWindow.window;
    Close();
    ASSERT_TRUE(OpenDisplayWindow("Vellicor", 800, 600, 32, true));
    EXPECT_NE(DisplayWindow.window, nullptr);
    // The old handle has to be dead, not merely replaced in DisplayWindow.
    EXPECT_FALSE(IsWindow(first));
    EXPECT_TRUE(messages.boxes().empty());
    // The display mode follows the opening at hand.
    ASSERT_EQ(modeChanges.size(), 1u);
    EXPECT_EQ(modeChanges[0].bits, 32u);
    Close();
    ExpectNothingLeft();
}

} // namespace

namespace {

// The first count bytes of a file.
std::string FirstBytes(const char* path, size_t count) {
    // The string is made full size first because fread writes straight into it.
    std::string bytes(count, '\0');
    FILE* file = fopen(path, "rb");
    // Shrinks to what was read: a file of 200 bytes asked for 3000 gives 200, a missing file gives
    // an empty string. fread finishes before resize starts, so its pointer is still good while it
    // writes.
    bytes.resize(file != nullptr ? fread(&bytes[0], 1, count, file) : 0);
    if (file != nullptr) {
        fclose(file);
    }
    return bytes;
}

// Each picture the scene cannot load, in a windowed opening: the reader's box (owned by the
// window that has the focus, no icon) when the file opens, the loader's box, then the scene's;
// afterwards nothing of the opening is left.
TEST_F(DisplayWindowTest, EveryPictureThatCannotBeLoadedEndsTheOpeningWithNothingLeft) {
    struct Case {
        const char* name;
        const char* file;  // the picture made wrong, in data/
        std::string bytes; // its content; null for a missing file
        // Null means the reader shows no box; the same null keeps the file from being written,
        // which is what makes it missing.
        const char* readerText;
    };
    std::string v4header(138, '\0');
    v4header.replace(0, 2, "BM");
    // The size of the information header stands right after the 14-byte file header, low byte
    // first, so this one byte makes it 108. The rest stays zero except for the signature.
    v4header[14] = 108;
    std::string hugeRle = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 4, 0, 0, 40, 0, 0, 0};
    // The length is given because the text contains zero bytes: built from the pointer alone, the
    // string would end at the first of them.
    hugeRle += std::string("\xB0\xB3\0\0\x98\x3A\0\0\1\0\x08\0\1\0\0\0", 16);
    // Fills up with zeros to 1078 bytes, so the two bytes added next stand at offsets 1078 and
    // 1079, the end of the file.
    hugeRle.resize(1078, '\0');
    hugeRle += std::string("\0\1", 2);
    // Built before any scratch folder is entered, so that FirstBytes still finds the real
    // data/earth.bmp by its relative path.
    const Case cases[] = {
        {"globe missing", "earth.bmp", std::string(), nullptr},
        {"globe empty", "earth.bmp", std::string(""), "Failed to open DIB file data/earth.bmp.\n"},
        {"globe truncated", "earth.bmp", FirstBytes("data/earth.bmp", 3000),
         "Image file conversion error."},
        {"globe with a 108-byte header", "earth.bmp", v4header, "Unknown DIB file format."},
        {"globe of 46000 x 15000 pixels", "earth.bmp", hugeRle, "Out of memory."},
        {"glyph sheet missing", "font.bmp", std::string(), nullptr},
        {"glyph sheet empty", "font.bmp", std::string(""),
         "Failed to open DIB file data/font.bmp.\n"},
        {"glyph sheet of 46000 x 15000 pixels", "font.bmp", hugeRle, "Out of memory."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.Clear();
        sceneInitFailed = 0;
        ScratchFolder scratch;
        // Copies the picture that is not under test: font.bmp when the globe is wrong, earth.bmp
        // when the glyph sheet is.
        scratch.AddDataFiles({std::string(c.file) == "earth.bmp" ? "font.bmp" : "earth.bmp"});
        if (c.readerText != nullptr) {
            FILE* file = fopen(scratch.Path("data/" + std::string(c.file)).c_str(), "wb");
            ASSERT_NE(file, nullptr);
            // Written by length and in binary mode, as the contents hold zero bytes and must
            // arrive unchanged.
            fwrite(c.bytes.data(), 1, c.bytes.size(), file);
            fclose(file);
        }
        // Entered after the files are in place, so that the opening's relative paths lead to them.
        scratch.Enter();
        DisplaySettings.fullscreen = false;
        EXPECT_FALSE(OpenDisplayWindow("Vellicor", 800, 600, 16, false));

        const std::string path = std::string("data/") + c.file;
        std::vector<RecordedBox> expected;
        // The boxes in the order of the layers: the reader's if the file could be opened, the
        // loader's with the path as its caption, then the scene's. A missing file gives two, the
        // others three.
        if (c.readerText != nullptr) {
            expected.push_back({c.readerText, "Error", MB_OK, nullptr});
        }
        expected.push_back(
            {"Chyba na\xE8\xEDtania obr\xE1zka.", path, MB_OK | MB_ICONERROR, nullptr});
        expected.push_back(
            {"Chyba pri vytvarani sceny.", "ERROR", MB_OK | MB_ICONEXCLAMATION, nullptr});
        ASSERT_EQ(messages.boxes().size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(expected[i].text);
            EXPECT_EQ(messages.boxes()[i].text, expected[i].text);
            EXPECT_EQ(messages.boxes()[i].caption, expected[i].caption);
            EXPECT_EQ(messages.boxes()[i].flags, expected[i].flags);
            // The reader's box belongs to the program's window, which has the focus then.
            const bool owned = c.readerText != nullptr && i == 0;
            EXPECT_EQ(messages.boxes()[i].owner != nullptr, owned) << "owner of the box";
        }
        EXPECT_NE(sceneInitFailed, 0);
        ExpectNothingLeft();
    }
}

} // namespace
