/*
 * Loads BMP files through the linear and the mipmapped texture loader and reads the results back
 * from a real GL context. The mipmapped loader is a Scene member, so the fixture builds a Scene on
 * first need and offers both loaders as functions of one shape, which lets the shared tests loop
 * over them. A MessageRecorder around each load collects its message boxes: success shows none,
 * failure returns 0 and leaves the caller's name untouched. The helpers query whatever texture is
 * bound to GL_TEXTURE_2D, so after a load they rely on the loader leaving its texture bound.
 */
#include "resources/texture_loader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "scene/scene.h"
#include "tests/win/bmp_scratch.h"
#include "tests/win/gl_context.h"
#include "tests/win/message_recorder.h"

namespace {

// The accented letters are written as single bytes, so the comparison does not depend on the
// encoding of the source. Each escape ends at the next character that is not a hex digit, here a
// backslash, t or z.
const char loaderText[] = "Chyba na\xE8\xEDtania obr\xE1zka.";

// Starts at -1, which is no valid answer to these queries, so a query that fails and writes
// nothing cannot pass for a result.
GLint TexParameter(GLenum name) {
    GLint value = -1;
    glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
    return value;
}

// A level that was never defined reports a width of 0; the tests use that to find the end of the
// mipmap chain.
GLint LevelParameter(int level, GLenum name) {
    GLint value = -1;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, name, &value);
    return value;
}

GLint Integer(GLenum name) {
    GLint value = -1;
    glGetIntegerv(name, &value);
    return value;
}

// The size must be that of the level, because GL writes the whole of it into the block. Pack
// alignment 1 keeps the rows tight: at 4, the 9-byte rows of a 3 x 2 picture would start 12 bytes
// apart and the second would end at byte 21 of an 18-byte block.
Bytes TexImage(int level, int width, int height) {
    Bytes block(static_cast<size_t>(width) * height * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, level, GL_RGB, GL_UNSIGNED_BYTE, block.data());
    return block;
}

using Loader = std::function<int(const char*, GLuint*)>;

class TextureLoader : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(gl.ok()); }
    GlContext gl;
    BmpScratch scratch;
    // Both loaders side by side; the mipmapped one is a member of a real Scene.
    Scene* scene = nullptr;
    // The Scene is built in the context current at the first call and reused later. Its own
    // recorder lives only for that block, so boxes from the construction never reach those a test
    // counts. The returned functions hold a plain pointer to the Scene and are valid until
    // TearDown.
    std::vector<std::pair<const char*, Loader>> Loaders() {
        if (scene == nullptr) {
            MessageRecorder quiet;
            scene = new Scene();
        }
        Scene* s = scene;
        return {{"linear", LoadLinearTexture}, {"mipmapped", [s](const char* path, GLuint* name) {
                                                    return s->LoadMipmappedTexture(path, name);
                                                }}};
    }
    // Runs before the members are destroyed, so the GL context still exists while the Scene
    // releases its textures.
    void TearDown() override { delete scene; }
};

TEST_F(TextureLoader, LinearTextureIsOneClampedLevelOfThePicture) {
    const std::string path = scratch.Write("sheet.bmp", Gradient24(3, 2));
    MessageRecorder boxes;
    GLuint name = 0;
    ASSERT_EQ(LoadLinearTexture(path.c_str(), &name), 1);
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_NE(name, 0u);
    EXPECT_EQ(Integer(GL_TEXTURE_BINDING_2D), static_cast<GLint>(name));
    EXPECT_EQ(TexParameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    EXPECT_EQ(TexParameter(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    EXPECT_EQ(TexParameter(GL_TEXTURE_WRAP_S), GL_CLAMP);
    EXPECT_EQ(TexParameter(GL_TEXTURE_WRAP_T), GL_CLAMP);
    EXPECT_EQ(LevelParameter(0, GL_TEXTURE_WIDTH), 3);
    EXPECT_EQ(LevelParameter(0, GL_TEXTURE_HEIGHT), 2);
    // No second level: the picture is stored once, without mipmaps.
    EXPECT_EQ(LevelParameter(1, GL_TEXTURE_WIDTH), 0);
    // Rows of 9 bytes: read right only with the unpack alignment at 1.
    EXPECT_EQ(Integer(GL_UNPACK_ALIGNMENT), 1);
    EXPECT_EQ(TexImage(0, 3, 2), Gradient24Rgb(3, 2));
    glDeleteTextures(1, &name);
}

TEST_F(TextureLoader, MipmappedTextureHasTheWholeChain) {
    // Called only so that the Scene exists; the list it returns is not needed here.
    Loaders();
    struct Case {
        const char* name;
        std::string path;
        int width;
        int height;
    };
    // A size of 0 x 0 means that the size is not checked: 300 x 200 has to be scaled to powers of
    // two, and which ones is left to the mipmap builder.
    const Case cases[] = {
        {"globe", "data/earth.bmp", 1024, 512},
        {"odd sides", scratch.Write("odd.bmp", Gradient24(300, 200)), 0, 0},
        {"small", scratch.Write("small.bmp", Gradient24(4, 2)), 4, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageRecorder boxes;
        GLuint name = 0;
        ASSERT_EQ(scene->LoadMipmappedTexture(c.path.c_str(), &name), 1);
        EXPECT_TRUE(boxes.boxes().empty());
        EXPECT_EQ(Integer(GL_TEXTURE_BINDING_2D), static_cast<GLint>(name));
        EXPECT_EQ(TexParameter(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
        EXPECT_EQ(TexParameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_NEAREST);
        EXPECT_EQ(TexParameter(GL_TEXTURE_WRAP_S), GL_REPEAT);
        EXPECT_EQ(TexParameter(GL_TEXTURE_WRAP_T), GL_REPEAT);
        EXPECT_EQ(LevelParameter(0, GL_TEXTURE_INTERNAL_FORMAT), GL_RGB8);
        int width = LevelParameter(0, GL_TEXTURE_WIDTH);
        int height = LevelParameter(0, GL_TEXTURE_HEIGHT);
        if (c.width != 0) {
            EXPECT_EQ(width, c.width);
            EXPECT_EQ(height, c.height);
        }
        // Powers of two, halving to 1 x 1, and nothing after it.
        int level = 0;
        // Each side halves until it reaches 1 and then stays there: 4 x 2, 2 x 1, 1 x 1 for the
        // small picture, which ends at level 2 and leaves level 3 undefined.
        while (width > 1 || height > 1) {
            // A power of two shares no bit with the number below it: 4 & 3 is 0, whereas 300 & 299
            // is 296.
            EXPECT_EQ(width & (width - 1), 0) << "level " << level;
            EXPECT_EQ(height & (height - 1), 0) << "level " << level;
            ++level;
            width = width > 1 ? width / 2 : 1;
            height = height > 1 ? height / 2 : 1;
            EXPECT_EQ(LevelParameter(level, GL_TEXTURE_WIDTH), width) << "level " << level;
            EXPECT_EQ(LevelParameter(level, GL_TEXTURE_HEIGHT), height) << "level " << level;
        }
        EXPECT_EQ(LevelParameter(level + 1, GL_TEXTURE_WIDTH), 0);
        // Only this picture is small and already has power-of-two sides, so its texels must arrive
        // unscaled.
        if (c.width == 4) {
            EXPECT_EQ(TexImage(0, 4, 2), Gradient24Rgb(4, 2));
        }
        glDeleteTextures(1, &name);
    }
}

TEST_F(TextureLoader, BothLoadersReadPackedRowsInAFreshContext) {
    const std::vector<std::pair<const char*, Loader>> loaders = Loaders();
    // Rows of one colour each, alternating; widths whose rows are no multiple of 4 bytes, the
    // last one scaled by the mipmap builder as a user's own globe would be. Read with the
    // default alignment, each row would start a little further into the one above.
    const uint32_t rowColours[2] = {0x0A141E, 0xC86432};
    for (const auto& [kind, load] : loaders) {
        // The rows take 6, 15 and 3066 bytes, which the default alignment would round up to 8, 16
        // and 3068.
        for (int width : {2, 5, 1022}) {
            SCOPED_TRACE(testing::Message() << kind << " " << width << " x 4");
            BmpFixture fixture;
            fixture.width = width;
            fixture.height = 4;
            fixture.pixels =
                StoredRows(width, 4, 24, [&](int, int y) { return rowColours[y % 2]; });
            const std::string path = scratch.Write("rows.bmp", BuildBmp(fixture));
            // Unpack alignment belongs to the context and a loader leaves it at 1, so each load
            // needs a new context to begin from the default of 4.
            GlContext fresh(16, 16);
            ASSERT_TRUE(fresh.ok());
            ASSERT_EQ(Integer(GL_UNPACK_ALIGNMENT), 4) << "a context no loader has used";
            MessageRecorder boxes;
            GLuint name = 0;
            ASSERT_EQ(load(path.c_str(), &name), 1);
            const int levelWidth = LevelParameter(0, GL_TEXTURE_WIDTH);
            ASSERT_EQ(LevelParameter(0, GL_TEXTURE_HEIGHT), 4);
            const Bytes level = TexImage(0, levelWidth, 4);
            // Wine's mipmap builder leaves the top row of a level it had to scale black.
            const int rows = levelWidth == width ? 4 : 3;
            int wrong = 0;
            for (int y = 0; y < rows; ++y) {
                for (int x = 0; x < levelWidth; ++x) {
                    for (int c = 0; c < 3; ++c) {
                        // Takes red, green and blue in turn by shifting 16, 8 and 0 bits: 0x0A141E
                        // gives 10, 20, 30 and 0xC86432 gives 200, 100, 50. A difference of 1 is
                        // allowed for rounding when the picture is scaled.
                        const int want = static_cast<int>(rowColours[y % 2] >> (16 - 8 * c) & 255);
                        const int got = level[(static_cast<size_t>(y) * levelWidth + x) * 3 + c];
                        wrong += std::abs(got - want) > 1 ? 1 : 0;
                    }
                }
            }
            EXPECT_EQ(wrong, 0) << "the rows are read packed, not at the default alignment";
        }
    }
    // The fixture's context must be current again before TearDown, because the Scene's textures
    // belong to it.
    gl.MakeCurrent();
}

TEST_F(TextureLoader, MissingFileGivesOnlyTheLoadersBox) {
    for (const auto& [kind, load] : Loaders()) {
        SCOPED_TRACE(kind);
        // A texture is bound beforehand and the name preset to 777, so that a loader which binds
        // or writes anything before failing is noticed.
        GLuint bound = 0;
        glGenTextures(1, &bound);
        glBindTexture(GL_TEXTURE_2D, bound);
        MessageRecorder boxes;
        const std::string path = scratch.Path("missing.bmp");
        GLuint name = 777;
        EXPECT_EQ(load(path.c_str(), &name), 0);
        EXPECT_EQ(name, 777u);
        EXPECT_EQ(Integer(GL_TEXTURE_BINDING_2D), static_cast<GLint>(bound));
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].text, loaderText);
        EXPECT_EQ(boxes.boxes()[0].caption, path);
        EXPECT_EQ(boxes.boxes()[0].flags, static_cast<UINT>(MB_OK | MB_ICONERROR));
        EXPECT_EQ(boxes.boxes()[0].owner, nullptr);
        glDeleteTextures(1, &bound);
    }
}

// Both files exist, so the failure is found by the reader, which shows its own box first. The
// loader's box follows, with the path as its caption and the error icon.
TEST_F(TextureLoader, RejectedFileGivesTheReadersBoxThenTheLoaders) {
    BmpFixture v4;
    // The reader does not accept an info header of 108 bytes, the size of a BITMAPV4HEADER.
    v4.headerSize = 108;
    const std::string empty = scratch.Write("empty.bmp", {});
    const std::pair<std::string, std::string> files[] = {
        {empty, "Failed to open DIB file " + empty + ".\n"},
        {scratch.Write("v4.bmp", BuildBmp(v4)), "Unknown DIB file format."},
    };
    for (const auto& [kind, load] : Loaders()) {
        for (const auto& [path, readerText] : files) {
            SCOPED_TRACE(std::string(kind) + " " + path);
            MessageRecorder boxes;
            GLuint name = 777;
            EXPECT_EQ(load(path.c_str(), &name), 0);
            EXPECT_EQ(name, 777u);
            ASSERT_EQ(boxes.boxes().size(), 2u);
            EXPECT_EQ(boxes.boxes()[0].text, readerText);
            EXPECT_EQ(boxes.boxes()[0].caption, "Error");
            EXPECT_EQ(boxes.boxes()[0].flags, static_cast<UINT>(MB_OK));
            EXPECT_EQ(boxes.boxes()[1].text, loaderText);
            EXPECT_EQ(boxes.boxes()[1].caption, path);
            EXPECT_EQ(boxes.boxes()[1].flags, static_cast<UINT>(MB_OK | MB_ICONERROR));
        }
    }
}

// Calls the image reader directly: a null path is answered with a null image and, unlike a missing
// or rejected file, with no box.
TEST_F(TextureLoader, NullPathYieldsNullQuietly) {
    MessageRecorder boxes;
    EXPECT_EQ(LoadImageFile(nullptr), nullptr);
    EXPECT_TRUE(boxes.boxes().empty());
}

} // namespace
