// The frame benchmark's one window: the program's scene and the plain reference draw into the
// same window in turns, each through a rendering context of its own on the window's device
// context, and a frame of each gives the same pixels there, or their figures compare unlike
// work.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/display_window.h"
#include "app/settings.h"
#include "app/window_procedure.h"
#include "bench/measure/plain_reference.h"
#include "scene/scene.h"
#include "tests/win/message_recorder.h"

namespace {

constexpr int width = 800;
constexpr int height = 600;
// The three statistics rows in the top-left corner print each side's own frame rate and copy
// time, which differ from frame to frame; every other pixel must be the same.
constexpr int rowsRight = 160;
constexpr int rowsBottom = height - 52;

// What the window shows, read through the current context after the swap: rows bottom-up,
// packed RGB. Wine reads no pixels back from the front buffer, but here the back buffer keeps
// the frame after the swap, which copies it to the window; a blank fill before each frame shows
// that what is read was drawn since.
std::vector<unsigned char> WindowPixels() {
    std::vector<unsigned char> pixels(3 * static_cast<size_t>(width) * height);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

class OneWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        DisplaySettings = DisplaySettingsRecord();
        DisplaySettings.width = width;
        DisplaySettings.height = height;
        DisplaySettings.colorBits = 32;
        DisplaySettings.fullscreen = false;
        DisplayWindow.instance = GetModuleHandleA(nullptr);
        for (auto& key : KeyTable) {
            key = 0;
        }
        ASSERT_TRUE(OpenDisplayWindow("Vellicor", width, height, 32, false));
        ASSERT_NE(currentScene, nullptr);
        ASSERT_TRUE(OpenReferenceIn(&reference, DisplayWindow.window))
            << "the reference's context did not open in the program's window";
        // The window is shown once its messages are handled.
        for (int i = 0; i < 20; ++i) {
            MSG message;
            while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
                DispatchMessageA(&message);
            }
            Sleep(10);
        }
    }
    void TearDown() override {
        UseReference(reference);
        CloseReference(&reference);
        wglMakeCurrent(DisplayWindow.deviceContext, DisplayWindow.renderingContext);
        delete currentScene;
        currentScene = nullptr;
        CloseDisplayWindow();
    }

    void UseProgram() {
        wglMakeCurrent(DisplayWindow.deviceContext, DisplayWindow.renderingContext);
    }

    // A frame of the program from the given angles, swapped.
    void ProgramFrame(int edge) {
        UseProgram();
        textureSize = edge;
        spinAngle = spin;
        tiltAngle = tilt;
        currentScene->framesPerSecond = framesPerSecond;
        currentScene->DrawFrame();
        SwapBuffers(DisplayWindow.deviceContext);
    }

    // A frame of the reference from the same angles, copying as the program does, swapped.
    void ReferenceFrame(int edge) {
        UseReference(reference);
        reference.spin = spin;
        reference.tilt = tilt;
        reference.framesPerSecond = framesPerSecond;
        double copySeconds = 0.0;
        DrawReferenceFrame(&reference, ReferenceCopy(), edge, &copySeconds);
    }

    // The program's context fills the window with one colour, so that a frame read afterwards
    // shows only what was drawn into this window since.
    void Blank() {
        UseProgram();
        glViewport(0, 0, width, height);
        glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        SwapBuffers(DisplayWindow.deviceContext);
    }

    MessageRecorder messages;
    PlainReference reference;
    const float spin = 37.0f;
    const float tilt = 21.0f;
    const float framesPerSecond = 200.0f;
};

TEST_F(OneWindowTest, BothContextsDrawTheSamePixelsIntoTheProgramsWindow) {
    EXPECT_EQ(reference.window, DisplayWindow.window);
    EXPECT_NE(reference.context, DisplayWindow.renderingContext);
    for (const int edge : {16, 128, 512}) {
        Blank();
        ProgramFrame(edge);
        UseProgram();
        const std::vector<unsigned char> program = WindowPixels();
        Blank();
        ReferenceFrame(edge);
        // Read through the program's context: the reference's frame must be in its window.
        UseProgram();
        const std::vector<unsigned char> plain = WindowPixels();
        int blank = 0;
        int lit = 0;
        int differing = 0;
        std::string first;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const unsigned char* a = &program[3 * (static_cast<size_t>(y) * width + x)];
                const unsigned char* b = &plain[3 * (static_cast<size_t>(y) * width + x)];
                blank += b[0] == 255 && b[1] == 0 && b[2] == 255;
                lit += a[0] + a[1] + a[2] > 60;
                if (x < rowsRight && y >= rowsBottom) {
                    continue;
                }
                if (a[0] != b[0] || a[1] != b[1] || a[2] != b[2]) {
                    if (differing++ == 0) {
                        char text[120];
                        snprintf(text, sizeof text,
                                 "the first at (%d, %d): program %d %d %d, reference %d %d %d", x,
                                 y, a[0], a[1], a[2], b[0], b[1], b[2]);
                        first = text;
                    }
                }
            }
        }
        EXPECT_EQ(blank, 0) << "at edge " << edge
                            << " the window still shows the blank fill where the reference "
                               "should have drawn: "
                            << blank << " pixels";
        // The cube covers a good part of the window: a frame of nothing would agree too easily.
        EXPECT_GT(lit, width * height / 10) << "at edge " << edge << " the program drew no cube";
        EXPECT_EQ(differing, 0) << "at edge " << edge << ", " << differing
                                << " pixels of the reference's frame differ from the program's, "
                                << first;
    }
    EXPECT_TRUE(messages.boxes().empty());
}

} // namespace
