// What a frame puts into the back buffer and into texture object 0, read back as pixels.
#include "tests/win/scene_fixture.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/settings.h"
#include "app/window_procedure.h"
#include "resources/bitmap_font.h"
#include "scene/sphere.h"
#include "tests/win/gl_call_recorder.h"
#include "tests/win/stepped_counter.h"

namespace {

const unsigned char globeBackground[3] = {0, 0, 102}; // clear colour (0, 0, 0.4)

bool IsBackground(const unsigned char* pixel) {
    return std::abs(pixel[0] - globeBackground[0]) <= 1 &&
           std::abs(pixel[1] - globeBackground[1]) <= 1 &&
           std::abs(pixel[2] - globeBackground[2]) <= 1;
}

TEST_F(SceneTest, CopyTakesTheSizeOfTheHeldDigits) {
    MakeScene();
    struct Case {
        std::vector<int> held;
        int size;
    };
    const Case cases[] = {
        {{'1'}, 2},  {{'2'}, 4},      {{'3'}, 8},        {{'4'}, 16},  {{'5'}, 32},
        {{'6'}, 64}, {{'7'}, 128},    {{'8'}, 256},      {{'9'}, 512}, {{'0'}, 1},
        {{}, 1},     {{'3', '7'}, 8}, {{'0', '9'}, 512}, {{}, 512},
    };
    for (const Case& c : cases) {
        for (int key : c.held) {
            KeyTable[key] = 1;
        }
        scene->DrawFrame();
        for (int key : c.held) {
            EXPECT_EQ(KeyTable[key], 1) << "digits are only read";
            KeyTable[key] = 0;
        }
        EXPECT_EQ(textureSize, c.size);
        int width = 0;
        int height = 0;
        CopiedImage(&width, &height);
        EXPECT_EQ(width, c.size);
        EXPECT_EQ(height, c.size);
        GLint filter = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
        EXPECT_EQ(filter, GL_LINEAR);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &filter);
        EXPECT_EQ(filter, GL_LINEAR);
        EXPECT_GE(copyTime, 0.0f);
    }
}

TEST_F(SceneTest, GlobePassFillsTheSquare) {
    MakeScene();
    for (int size : {256, 64}) {
        textureSize = size;
        scene->ApplySceneKeys();
        scene->DrawGlobePass();
        const std::vector<unsigned char> square = context.Pixels(0, 0, size, size);
        // The globe's outline: radius 10 at distance 35 under a 45-degree field of view.
        const double radius = size / 2.0 * (10 / std::sqrt(35.0 * 35 - 100)) / HalfFieldTangent();
        int inside = 0;
        int insideBackground = 0;
        long sum = 0;
        long sumOfSquares = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const unsigned char* pixel = &square[(static_cast<size_t>(y) * size + x) * 3];
                const double distance = std::hypot(x + 0.5 - size / 2.0, y + 0.5 - size / 2.0);
                if (distance > radius + 2) {
                    EXPECT_TRUE(IsBackground(pixel)) << size << ": " << x << "," << y;
                } else if (distance < radius - 2) {
                    ++inside;
                    insideBackground += IsBackground(pixel) ? 1 : 0;
                    const int grey = pixel[0] + pixel[1] + pixel[2];
                    sum += grey;
                    sumOfSquares += static_cast<long>(grey) * grey;
                }
            }
        }
        ASSERT_GT(inside, 0);
        EXPECT_LT(insideBackground, inside / 50) << size;
        // The textured globe is a picture, not one flat colour.
        const double mean = static_cast<double>(sum) / inside;
        const double spread = std::sqrt(static_cast<double>(sumOfSquares) / inside - mean * mean);
        EXPECT_GT(spread, 20) << size;
    }
}

// The globe pass's square as it looks with the globe turned by turn degrees about its axis.
std::vector<unsigned char> GlobeTurnedBy(const GlContext& context, float turn, GLuint texture,
                                         int size) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, 1.0, 0.1f, 100.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glViewport(0, 0, size, size);
    glClearColor(0.0f, 0.0f, 0.4f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTranslatef(0.0f, 0.0f, -35.0f);
    glRotatef(turn, 0.0f, 1.0f, 0.0f);
    DrawSphere(10.0f, 10, 20);
    return context.Pixels(0, 0, size, size);
}

TEST_F(SceneTest, GlobeTurnsByTenTimesTheSpinFromBeforeTheFrame) {
    MakeScene();
    const int size = 128;
    struct Case {
        float spin, framesPerSecond, turn;
    };
    // At 1 frame per second the frame's update adds 9 degrees of spin: 90 of the globe's turn.
    const Case cases[] = {{9, 1, 90}, {0, 1, 0}, {4.5f, 200, 45}, {30, 2, 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "spin " << c.spin << " at " << c.framesPerSecond);
        textureSize = size;
        spinAngle = c.spin;
        scene->framesPerSecond = c.framesPerSecond;
        scene->ApplySceneKeys();
        scene->DrawGlobePass();
        const std::vector<unsigned char> drawn = context.Pixels(0, 0, size, size);
        EXPECT_EQ(spinAngle, c.spin + 9 / c.framesPerSecond) << "the spin advances";
        const std::vector<unsigned char> expected =
            GlobeTurnedBy(context, c.turn, scene->globeTexture, size);
        EXPECT_TRUE(drawn == expected)
            << "the globe is turned by ten times the spin from before this frame's update, "
            << c.turn << " degrees";
        EXPECT_NE(expected, GlobeTurnedBy(context, c.turn + 90 / c.framesPerSecond,
                                          scene->globeTexture, size))
            << "the turns compared look different";
    }
}

TEST_F(SceneTest, GlobePassClearsTheWholeBuffer) {
    MakeScene();
    for (int size : {256, 1, 512}) {
        SCOPED_TRACE(size);
        // Red and a near depth everywhere first, so that a pixel the clear missed shows.
        glClearColor(1, 0, 0, 0);
        glClearDepth(0.5);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glClearDepth(1);
        textureSize = size;
        scene->ApplySceneKeys();
        scene->DrawGlobePass();
        const std::vector<unsigned char> frame = context.Pixels(0, 0, 800, 600);
        std::vector<float> depth(800 * 600);
        glReadPixels(0, 0, 800, 600, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
        int missed = 0;
        int firstMissed = -1;
        for (int y = 0; y < 600; ++y) {
            for (int x = 0; x < 800; ++x) {
                if (x < size && y < size) {
                    continue; // the globe's square
                }
                const size_t k = static_cast<size_t>(y) * 800 + x;
                if ((std::memcmp(&frame[k * 3], globeBackground, 3) != 0 || depth[k] != 1.0f) &&
                    missed++ == 0) {
                    firstMissed = static_cast<int>(k);
                }
            }
        }
        EXPECT_EQ(missed, 0) << "pixels outside the square that the globe pass did not clear to "
                                "(0, 0, 0.4) and depth 1, first at "
                             << firstMissed % 800 << "," << firstMissed / 800;
    }
}

// Every frame's globe pass sends the globe in immediate mode, the calls of DrawSphere(10, 10, 20)
// and nothing else before the copy: on the first frame and on every one after it.
TEST_F(SceneTest, EveryFrameSendsTheGlobeInImmediateModeBeforeTheCopy) {
    MakeScene();
    const std::vector<GlCall> globe = ImmediateSphereCalls(10, 10, 20);
    for (int frame = 1; frame <= 3; ++frame) {
        GlCallRecorder recorder;
        scene->DrawFrame();
        const std::vector<GlCall> globePass = recorder.Before("glCopyTexImage2D");
        ASSERT_LT(globePass.size(), recorder.calls().size())
            << "frame " << frame << " made no copy";
        EXPECT_TRUE(SameCalls(globePass, globe)) << "frame " << frame << "'s globe pass";
    }
}

// Bilinear texel of image (width x width) at texture coordinate (s, t), channel c.
double Sample(const std::vector<unsigned char>& image, int width, double s, double t, int c) {
    const double x = s * width - 0.5;
    const double y = t * width - 0.5;
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    const double fx = x - x0;
    const double fy = y - y0;
    auto texel = [&](int tx, int ty) {
        return static_cast<double>(image[(static_cast<size_t>(ty) * width + tx) * 3 + c]);
    };
    return (1 - fy) * ((1 - fx) * texel(x0, y0) + fx * texel(x0 + 1, y0)) +
           fy * ((1 - fx) * texel(x0, y0 + 1) + fx * texel(x0 + 1, y0 + 1));
}

TEST_F(SceneTest, CubeFacesCarryTheCopiedPicture) {
    MakeScene();
    // Angles that turn each face square to the eye, and the texture corners it then shows at
    // the lower left, lower right, upper right and upper left of the screen.
    struct Facing {
        int face;
        float spin, tilt;
        float corners[4][2];
    };
    const Facing facings[] = {
        {1, 180, 0, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
        {2, 0, 0, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
        {3, 0, 90, {{1, 1}, {0, 1}, {0, 0}, {1, 0}}},
        {4, 0, 270, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
        {5, 90, 0, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
        {6, 270, 0, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
    };
    // The face's half edge in pixels: 10 units at distance 35.
    const double half = 10 / 35.0 / HalfFieldTangent() * 300;
    for (const Facing& facing : facings) {
        SCOPED_TRACE(testing::Message() << "face " << facing.face);
        // The frame adds the first frame's steps before it draws the cube.
        Rewind();
        spinAngle = facing.spin - 9.0f / 200.0f;
        tiltAngle = facing.tilt - 5.0f / 200.0f;
        scene->DrawFrame();
        int width = 0;
        int height = 0;
        const std::vector<unsigned char> copied = CopiedImage(&width, &height);
        ASSERT_EQ(width, 256);
        double totalError = 0;
        int samples = 0;
        int globeSamples = 0;
        for (int row = 1; row < 20; ++row) {
            for (int column = 1; column < 20; ++column) {
                const double u = column / 20.0;
                const double v = row / 20.0;
                const double weights[4] = {(1 - u) * (1 - v), u * (1 - v), u * v, (1 - u) * v};
                double s = 0;
                double t = 0;
                for (int k = 0; k < 4; ++k) {
                    s += weights[k] * facing.corners[k][0];
                    t += weights[k] * facing.corners[k][1];
                }
                const int x = static_cast<int>(std::lround(400 + (2 * u - 1) * half - 0.5));
                const int y = static_cast<int>(std::lround(300 + (2 * v - 1) * half - 0.5));
                const GlContext::Rgb pixel = context.Pixel(x, y);
                const int channels[3] = {pixel.r, pixel.g, pixel.b};
                for (int c = 0; c < 3; ++c) {
                    totalError += std::fabs(channels[c] - Sample(copied, width, s, t, c));
                }
                const unsigned char shown[3] = {static_cast<unsigned char>(pixel.r),
                                                static_cast<unsigned char>(pixel.g),
                                                static_cast<unsigned char>(pixel.b)};
                globeSamples += IsBackground(shown) ? 0 : 1;
                ++samples;
            }
        }
        // Lit face on: ambient and diffuse together saturate, so the picture shows unchanged.
        EXPECT_LT(totalError / (samples * 3), 8.0);
        EXPECT_GT(globeSamples, samples / 3) << "the globe, not only its background, is compared";
    }
}

// The share of the globe's background among the picture's non-black pixels.
double BackgroundShare(const std::vector<unsigned char>& pixels) {
    int shown = 0;
    int background = 0;
    for (size_t k = 0; k < pixels.size(); k += 3) {
        if (pixels[k] + pixels[k + 1] + pixels[k + 2] > 6) {
            ++shown;
            background += IsBackground(&pixels[k]) ? 1 : 0;
        }
    }
    return shown == 0 ? 0 : static_cast<double>(background) / shown;
}

TEST_F(SceneTest, LightingKeyActsInItsOwnFrame) {
    MakeScene();
    // Turned by 45 degrees, no face is lit to saturation: the globe's background, pure blue in
    // the copy, shows darker on every face while lit, and at its full blue only when unlit.
    for (bool pressed : {false, true}) {
        Rewind();
        spinAngle = 45.0f - 9.0f / 200.0f;
        KeyTable[keyL] = pressed ? 1 : 0;
        scene->DrawFrame();
        EXPECT_EQ(scene->lightingOn, !pressed);
        const double share = BackgroundShare(context.Pixels(0, 0, 800, 600));
        if (pressed) {
            EXPECT_GT(share, 0.3);
        } else {
            EXPECT_LT(share, 0.01);
        }
        scene->lightingOn = true;
    }
}

TEST_F(SceneTest, WireframeDrawsTheGlobeAsLinesOnAFilledCube) {
    MakeScene();
    for (bool pressed : {false, true}) {
        KeyTable[keyP] = pressed ? 1 : 0;
        Rewind();
        scene->DrawFrame();
        EXPECT_EQ(scene->wireframeOn, pressed);
        int width = 0;
        int height = 0;
        const double share = BackgroundShare(CopiedImage(&width, &height));
        if (pressed) {
            EXPECT_GT(share, 0.75) << "lines leave most of the globe's square blue";
        } else {
            EXPECT_LT(share, 0.66) << "the filled globe covers a third of it";
        }
        // The face in front is filled in both modes: its middle is not the black background.
        const GlContext::Rgb middle = context.Pixel(400, 300);
        EXPECT_GT(middle.r + middle.g + middle.b, 6);
        scene->wireframeOn = false;
    }
}

TEST_F(SceneTest, WireframeGlobeIsDrawSphereTexelForTexel) {
    MakeScene();
    // Lit and unlit, at small and large edges and at a few turns.
    struct Case {
        bool lit;
        int size;
        float spin;
    };
    const Case cases[] = {{true, 16, 0},   {true, 64, 3},   {true, 256, 0},  {true, 256, 7.5f},
                          {true, 512, 20}, {false, 256, 0}, {false, 512, 11}};
    scene->wireframeOn = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.lit ? "lit" : "unlit") << ", edge " << c.size << ", spin " << c.spin);
        scene->lightingOn = c.lit;
        textureSize = c.size;
        spinAngle = c.spin;
        scene->ApplySceneKeys();
        scene->DrawGlobePass();
        scene->CopyGlobe();
        int width = 0;
        int height = 0;
        const std::vector<unsigned char> drawn = CopiedImage(&width, &height);
        // The same state is still set: lines, lighting as the frame chose, the globe's texture.
        GlobeTurnedBy(context, c.spin * 10.0f, scene->globeTexture, c.size);
        scene->CopyGlobe();
        const std::vector<unsigned char> expected = CopiedImage(&width, &height);
        ASSERT_EQ(drawn.size(), expected.size());
        int differing = 0;
        for (size_t k = 0; k < drawn.size(); k += 3) {
            differing += std::memcmp(&drawn[k], &expected[k], 3) != 0 ? 1 : 0;
        }
        EXPECT_EQ(differing, 0) << "texels of the globe pass that differ from DrawSphere itself";
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        GlobeTurnedBy(context, c.spin * 10.0f, scene->globeTexture, c.size);
        scene->CopyGlobe();
        EXPECT_NE(drawn, CopiedImage(&width, &height)) << "lines, not the filled globe";
        glDisable(GL_LIGHTING); // as the overlay leaves it for the next frame
    }
}

TEST_F(SceneTest, PreviewShowsTheCopyAtItsRealSize) {
    MakeScene();
    KeyTable[keyT] = 1;
    for (int size : {256, 32, 1}) {
        textureSize = size;
        scene->DrawFrame();
        int width = 0;
        int height = 0;
        const std::vector<unsigned char> copied = CopiedImage(&width, &height);
        ASSERT_EQ(width, size);
        const std::vector<unsigned char> shown = context.Pixels(10, 10, size, size);
        int worst = 0;
        for (size_t k = 0; k < copied.size(); ++k) {
            worst = std::max(worst, std::abs(copied[k] - shown[k]));
        }
        EXPECT_LE(worst, 1) << size;
        // Just outside the quad the cube pass's black background stays.
        const GlContext::Rgb outside = context.Pixel(10 + size, 9);
        EXPECT_EQ(outside.r + outside.g + outside.b, 0) << size;
    }
}

TEST_F(SceneTest, HelpPanelDarkensToFortyPercent) {
    MakeScene();
    // A strip of the panel's lowest rows over the cube where no text of either language lies.
    const int x = 480;
    const int y = 400;
    const int width = 120;
    const int height = 8;
    for (int english : {1, 0}) {
        DisplaySettings.english = english;
        KeyTable[keyH] = 0;
        Rewind();
        scene->DrawFrame();
        const std::vector<unsigned char> plain = context.Pixels(x, y, width, height);
        KeyTable[keyH] = 1;
        Rewind();
        scene->DrawFrame();
        const std::vector<unsigned char> darkened = context.Pixels(x, y, width, height);
        long brightness = 0;
        int worst = 0;
        for (size_t k = 0; k < plain.size(); ++k) {
            brightness += plain[k];
            worst = std::max(
                worst, static_cast<int>(std::lround(std::fabs(darkened[k] - 0.4 * plain[k]))));
        }
        EXPECT_GT(brightness / static_cast<long>(plain.size()), 20) << "the cube lies behind";
        EXPECT_LE(worst, 2) << english;
        // Just below the panel nothing is darkened.
        EXPECT_EQ(context.Pixels(x, y - 4, width, 4), [&] {
            KeyTable[keyH] = 0;
            Rewind();
            scene->DrawFrame();
            return context.Pixels(x, y - 4, width, 4);
        }()) << english;
    }
}

// The pixels of the three statistics rows.
std::vector<unsigned char> StatisticsRows(const GlContext& context) {
    return context.Pixels(0, 600 - 3 * 16, 200, 3 * 16);
}

TEST_F(SceneTest, StatisticsRowsAreWhiteTextOfTheFigures) {
    // Every counter reading comes a fixed step after the one before; a frame reads it four
    // times (the copy's restart and reading, the frame's reading and restart) and the scene's
    // construction twice, so the first frame lasts four steps and its copy one.
    struct Case {
        int64_t step; // microseconds
        const char* fps;
        const char* copy;
    };
    const Case cases[] = {
        {50000, "5.", "50. ms"}, // a frame of 0.2 s is slow and shows its own rate at once
        {250, "0.", "0.25 ms"},  // a frame of 1 ms waits for the window to fill
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fps);
        SteppedCounter clock(1000000, c.step);
        delete scene;
        MakeScene();
        textureSize = 128;
        scene->DrawFrame();
        const std::vector<unsigned char> frame = StatisticsRows(context);

        // The same three texts printed in white on black by the font itself.
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        scene->font->Begin();
        glColor3f(1, 1, 1);
        scene->font->Print(0, 0, c.fps, 0);
        scene->font->Print(0, 1, c.copy, 0);
        scene->font->Print(0, 2, "128.", 0);
        scene->font->End();
        const std::vector<unsigned char> expected = StatisticsRows(context);
        EXPECT_EQ(frame, expected) << "the rows read " << c.fps << ", " << c.copy << ", 128.";

        int white = 0;
        for (size_t k = 0; k < frame.size(); k += 3) {
            EXPECT_TRUE(frame[k] == frame[k + 1] && frame[k + 1] == frame[k + 2]) << "grey only";
            white += frame[k] == 255 ? 1 : 0;
        }
        EXPECT_GT(white, 20);
    }
}

// The texture object 0 is bound and holds the image of that edge.
struct CopyTarget {
    GLint bound;
    GLint width;
};

CopyTarget LookAtCopyTarget() {
    CopyTarget target = {};
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &target.bound);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &target.width);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(target.bound));
    return target;
}

std::vector<CopyTarget> counterReadings;

void RecordCopyTarget() {
    counterReadings.push_back(LookAtCopyTarget());
}

TEST_F(SceneTest, CopyTimeIsTheTimeOfTheCopyCallAloneInEveryFrame) {
    const float noCopy = -1.0f; // no copy takes a negative time
    {
        SteppedCounter clock(1000000, 250);
        MakeScene();
        SteppedCounter::onReading = RecordCopyTarget;
        for (int size : {64, 128, 32}) {
            SCOPED_TRACE(size);
            textureSize = size;
            counterReadings.clear();
            copyTime = noCopy;
            scene->DrawFrame();
            // One step, 250 microseconds, lies between the copy timer's restart and its reading.
            EXPECT_EQ(copyTime, static_cast<float>(250 * static_cast<double>(1e-6f)))
                << "copyTime is written from the copy timer, restarted for this copy";
            ASSERT_GE(counterReadings.size(), 2u);
            EXPECT_EQ(counterReadings[0].bound, 0) << "restart after binding the target";
            EXPECT_NE(counterReadings[0].width, size) << "restart before the copy";
            EXPECT_EQ(counterReadings[1].width, size) << "reading after the copy";
        }
        delete scene;
        scene = nullptr;
    }
    // On the real counter: positive, and within the frame's own time.
    MakeScene();
    for (int frame = 0; frame < 3; ++frame) {
        copyTime = noCopy;
        LARGE_INTEGER start;
        LARGE_INTEGER end;
        QueryPerformanceCounter(&start);
        scene->DrawFrame();
        QueryPerformanceCounter(&end);
        EXPECT_GT(copyTime, 0.0f) << "the copy takes time";
        EXPECT_LT(copyTime,
                  CounterSeconds(start.QuadPart, end.QuadPart, scene->copyTimer.secondsPerTick))
            << "the copy is only part of the frame";
    }
}

} // namespace
