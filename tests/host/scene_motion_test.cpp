/*
 * Checks the texture size chosen by held digit keys and the two angles advanced once per frame,
 * from tables of inputs and literal results. The key lookup returns its size, while the angle step
 * changes its arguments in place, so each case starts from fresh copies.
 */
#include "scene/scene_motion.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <limits>

namespace {

TEST(SceneMotion, DigitsSetTheTextureSize) {
    struct Case {
        std::initializer_list<int> held;
        int current;
        int size;
    };
    // Digits 1 to 9 give two to that power and 0 gives 1. Of two held digits, 1 wins over 9 and 9
    // over 0; with none held the current size stays.
    const Case cases[] = {
        {{'1'}, 256, 2},      {{'2'}, 256, 4},  {{'3'}, 256, 8},      {{'4'}, 256, 16},
        {{'5'}, 256, 32},     {{'6'}, 256, 64}, {{'7'}, 256, 128},    {{'8'}, 2, 256},
        {{'9'}, 256, 512},    {{'0'}, 256, 1},  {{'3', '7'}, 64, 8},  {{'0', '9'}, 4, 512},
        {{'9', '1'}, 256, 2}, {{}, 32, 32},     {{'A', 'L'}, 16, 16},
    };
    for (const Case& c : cases) {
        unsigned char keys[256] = {};
        for (int key : c.held) {
            keys[key] = 1;
        }
        EXPECT_EQ(TextureSizeForDigits(keys, c.current), c.size);
    }
}

TEST(SceneMotion, FirstFrameAdvancesAsAtTwoHundredPerSecond) {
    float tilt = 0.0f;
    float spin = 0.0f;
    AdvanceAngles(200.0f, tilt, spin);
    EXPECT_EQ(tilt, 5.0f / 200.0f);
    EXPECT_EQ(spin, 9.0f / 200.0f);
    EXPECT_FLOAT_EQ(tilt, 0.025f);
    EXPECT_FLOAT_EQ(spin, 0.045f);
}

TEST(SceneMotion, OneTurnAtMostIsTakenOffPerFrame) {
    struct Case {
        float framesPerSecond, tilt, spin, tiltAfter, spinAfter;
    };
    const float never = std::numeric_limits<float>::infinity();
    // Tilt gains 5 and spin 9 divided by the frame rate. At 0.01 spin goes 0 + 900 - 360 = 540,
    // then 540 + 900 - 360 = 1080.
    const Case cases[] = {
        {never, 10.0f, 20.0f, 10.0f, 20.0f},      // a zero-length frame: no motion
        {1.0f, 355.0f, 351.0f, 360.0f, 360.0f},   // exactly 360 stays
        {1.0f, 356.0f, 352.0f, 1.0f, 1.0f},       // just over loses one turn
        {0.01f, 0.0f, 0.0f, 140.0f, 540.0f},      // a 100 s pause: spin still above 360
        {0.01f, 140.0f, 540.0f, 280.0f, 1080.0f}, // and climbs, one turn off per frame
        {0.1f, 0.0f, 0.0f, 50.0f, 90.0f},         // a 10 s pause
    };
    for (const Case& c : cases) {
        float tilt = c.tilt;
        float spin = c.spin;
        AdvanceAngles(c.framesPerSecond, tilt, spin);
        EXPECT_FLOAT_EQ(tilt, c.tiltAfter) << c.framesPerSecond << " " << c.tilt;
        EXPECT_FLOAT_EQ(spin, c.spinAfter) << c.framesPerSecond << " " << c.spin;
    }
}

} // namespace
