// The program's start in process: the settings file of each fullscreen choice, the question and
// each answer, up to the first opening, whose window creation is made to fail so that the test
// sees the mode the opening was asked for and ends there.
#include "app/start_up.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/display_window.h"
#include "app/settings.h"
#include "tests/fixtures/scratch_folder.h"
#include "tests/win/message_recorder.h"

namespace {

// What the first opening was asked for, seen when it creates the window.
struct Opening {
    bool fullscreen;    // DisplaySettings.fullscreen at that moment
    DWORD style;        // WS_POPUP for fullscreen
    size_t boxesBefore; // message boxes shown before it
};
std::vector<Opening> openings;
const MessageRecorder* recorder = nullptr;

HWND WINAPI RecordOpening(DWORD, LPCSTR, LPCSTR, DWORD style, int, int, int, int, HWND, HMENU,
                          HINSTANCE, LPVOID) {
    openings.push_back({DisplaySettings.fullscreen, style, recorder->boxes().size()});
    return nullptr;
}

struct ModeRequest {
    DWORD width, height, bits;
};
std::vector<ModeRequest> modeRequests;

LONG WINAPI RecordModeChange(DEVMODEA* mode, DWORD) {
    if (mode != nullptr) {
        modeRequests.push_back({mode->dmPelsWidth, mode->dmPelsHeight, mode->dmBitsPerPel});
    }
    return DISP_CHANGE_SUCCESSFUL;
}

enum class Question { none, english, slovak };

struct Case {
    const char* file; // data/init.txt, or null for no file
    int answer;       // to the question, when there is one
    Question question;
    bool fullscreen; // at the first opening
};

const Case cases[] = {
    // No file: the question, in English.
    {nullptr, IDYES, Question::english, true},
    {nullptr, IDNO, Question::english, false},
    // y and n: no question.
    {"fullscreen=y\n", 0, Question::none, true},
    {"fullscreen=n\n", 0, Question::none, false},
    // m: the question; Yes keeps what the settings chose, No gives a window.
    {"fullscreen=m\n", IDYES, Question::english, true},
    {"fullscreen=m\n", IDNO, Question::english, false},
    {"fullscreen=n\nfullscreen=m\n", IDYES, Question::english, false},
    {"fullscreen=n\nfullscreen=m\n", IDNO, Question::english, false},
    {"fullscreen=m\nlanguage=1\n", IDYES, Question::slovak, true},
    {"language=1\nfullscreen=m\n", IDNO, Question::slovak, false},
    // A file without the key: no question, fullscreen.
    {"width=640\nheight=480\ncolorbit=32\n", 0, Question::none, true},
};

class StartUpTest : public ::testing::Test {
  protected:
    void SetUp() override {
        scratch.AddDataFiles({});
        scratch.Enter();
        recorder = &messages;
        realWindowCalls = windowCalls;
        windowCalls.createWindowEx = RecordOpening;
        changeDisplaySettings = RecordModeChange;
    }
    void TearDown() override {
        windowCalls = realWindowCalls;
        changeDisplaySettings = ChangeDisplaySettingsA;
        recorder = nullptr;
        DisplaySettings = DisplaySettingsRecord();
        DisplayWindow = DisplayWindowRecord();
    }
    // Puts the case's settings file in place, or takes it away.
    static void WriteSettings(const char* content) {
        DeleteFileA("data\\init.txt");
        if (content != nullptr) {
            FILE* file = fopen("data\\init.txt", "wb");
            fputs(content, file);
            fclose(file);
        }
    }
    MessageRecorder messages;
    WindowCallsRecord realWindowCalls = {};
    ScratchFolder scratch;
};

// The file with its line ends spelt out, for the failure message.
std::string Shown(const char* file) {
    std::string shown;
    for (const char* c = file; *c != '\0'; ++c) {
        shown += *c == '\n' ? std::string("\\n") : std::string(1, *c);
    }
    return shown;
}

// Runs the start on the case's file and answer and checks what it showed and opened.
void CheckStart(const Case& c, const MessageRecorder& messages) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    EXPECT_FALSE(StartUp(instance, "Vellicor")) << "the window creation fails in this test";
    EXPECT_EQ(DisplayWindow.instance, instance);

    // The question, or none, and then only the opening's own failure.
    const std::vector<RecordedBox>& boxes = messages.boxes();
    const size_t questions = c.question == Question::none ? 0 : 1;
    ASSERT_EQ(boxes.size(), questions + 1) << "boxes shown: the question, if any, then the failure";
    if (c.question == Question::english) {
        EXPECT_EQ(boxes[0].text, "Would You Like To Run In Fullscreen Mode?");
        EXPECT_EQ(boxes[0].caption, "Start FullScreen?");
    } else if (c.question == Question::slovak) {
        EXPECT_EQ(boxes[0].text, "Cela obrazovka?");
        EXPECT_EQ(boxes[0].caption, "Nastavenie obrazovky (pocas behu pomocou F1)");
    }
    if (questions == 1) {
        EXPECT_EQ(boxes[0].flags, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
        EXPECT_EQ(boxes[0].owner, nullptr);
    }
    EXPECT_EQ(boxes.back().text, "Chyba pri tvorbe okna.");

    // One opening, after the question, in the mode of the settings and the answer, at the
    // configured size and depth.
    ASSERT_EQ(openings.size(), 1u) << "the first opening creates one window";
    EXPECT_EQ(openings[0].boxesBefore, questions) << "the question comes before the opening";
    EXPECT_EQ(openings[0].fullscreen, c.fullscreen) << "fullscreen at the first opening";
    EXPECT_EQ((openings[0].style & WS_POPUP) != 0, c.fullscreen) << "a popup when fullscreen";
    if (c.fullscreen) {
        ASSERT_EQ(modeRequests.size(), 1u) << "one display-mode change for fullscreen";
        EXPECT_EQ(modeRequests[0].width, static_cast<DWORD>(DisplaySettings.width));
        EXPECT_EQ(modeRequests[0].height, static_cast<DWORD>(DisplaySettings.height));
        EXPECT_EQ(modeRequests[0].bits, static_cast<DWORD>(DisplaySettings.colorBits));
    } else {
        EXPECT_TRUE(modeRequests.empty()) << "no display-mode change for a window";
    }
}

TEST_F(StartUpTest, EachFullscreenSettingAndAnswerGivesItsFirstOpening) {
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "file: " << (c.file != nullptr ? Shown(c.file) : "(none)") << " answer: "
                     << (c.answer == IDYES  ? "Yes"
                         : c.answer == IDNO ? "No"
                                            : "-"));
        WriteSettings(c.file);
        DisplaySettings = DisplaySettingsRecord();
        DisplayWindow = DisplayWindowRecord();
        messages.Clear();
        messages.Answer({c.answer});
        openings.clear();
        modeRequests.clear();
        CheckStart(c, messages);
    }
    // The file without the key opens at its own size and depth.
    EXPECT_EQ(DisplaySettings.width, 640);
    EXPECT_EQ(DisplaySettings.colorBits, 32);
}

} // namespace
