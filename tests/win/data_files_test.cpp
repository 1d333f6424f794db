// The run-time files as the program loads them: through the loaders, in a real context.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "resources/bitmap_font.h"
#include "tests/win/gl_context.h"
#include "tests/win/message_recorder.h"

namespace {

TEST(DataFilesWin, GlyphSheetPrintsLightGlyphsInBothSets) {
    GlContext gl;
    ASSERT_TRUE(gl.ok());
    MessageRecorder boxes;
    glViewport(0, 0, 800, 600);
    glEnable(GL_TEXTURE_2D);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    int failed = 1;
    BitmapFont font("data/font.bmp", &failed);
    ASSERT_EQ(failed, 0);
    EXPECT_TRUE(boxes.boxes().empty());
    GLint width = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    EXPECT_EQ(width, 256);
    for (int set : {0, 1}) {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        font.Begin();
        font.Print(0, 0, "M", set);
        font.End();
        // A light glyph inside its quad, black around it.
        int light = 0;
        const std::vector<unsigned char> quad = gl.Pixels(0, 584, 16, 16);
        for (unsigned char v : quad) {
            light += v > 200;
        }
        EXPECT_GT(light, 20) << "set " << set;
        const std::vector<unsigned char> beside = gl.Pixels(20, 584, 16, 16);
        EXPECT_EQ(*std::max_element(beside.begin(), beside.end()), 0) << "set " << set;
        // Its space is black to the edge of its ring, so laid-out text draws no quad for it.
        EXPECT_TRUE(font.blankGlyph[128 * set]) << "the space of set " << set;
        EXPECT_FALSE(font.blankGlyph[128 * set + 'M' - 32]) << "set " << set;
    }
}

} // namespace
