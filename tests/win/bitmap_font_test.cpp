/*
 * Draws text with BitmapFont into a real GL context and reads pixels and GL state back. The sheet
 * gives each glyph cell its own flat colour, so a single pixel tells which glyph was drawn and
 * where. The Font fixture builds the context, writes the sheet and loads the font before each
 * test; PrintAlone then clears the view and runs Begin, Print and End in that order. Other tests
 * check ownership of the lists and the texture, the state changed by Begin and End, and the
 * detection of blank glyphs.
 */
#include "resources/bitmap_font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/win/bmp_scratch.h"
#include "tests/win/gl_context.h"
#include "tests/win/message_recorder.h"

namespace {

// Each glyph's cell of the test sheet is one flat colour, never black.
GlContext::Rgb CellColour(int glyph) {
    // Red and blue add up to 255, so they are never both zero, and red alone tells the glyphs
    // apart. Glyph 1 is (1, 57, 254).
    return {glyph, (glyph * 7 + 50) & 255, 255 - glyph};
}

// A 256 x 256 sheet, 16 x 16 cells, cell g in column g % 16 and row g / 16 from the top.
Bytes CellSheet() {
    BmpFixture fixture;
    fixture.width = 256;
    fixture.height = 256;
    fixture.pixels = StoredRows(256, 256, 24, [](int x, int y) {
        // y counts from the bottom row, as the file stores it, while glyphs count from the top. At
        // x = 0, y = 255 this gives glyph 0; at x = 255, y = 0 it gives 15 * 16 + 15 = 255. The
        // integer division must come before the multiplication.
        const int glyph = (255 - y) / 16 * 16 + x / 16;
        const GlContext::Rgb c = CellColour(glyph);
        return static_cast<uint32_t>(c.r << 16 | c.g << 8 | c.b);
    });
    return BuildBmp(fixture);
}

const GlContext::Rgb black = {0, 0, 0};

void ExpectPixel(const GlContext& gl, int x, int y, GlContext::Rgb want) {
    const GlContext::Rgb got = gl.Pixel(x, y);
    EXPECT_EQ(got.r, want.r) << "at " << x << "," << y;
    EXPECT_EQ(got.g, want.g) << "at " << x << "," << y;
    EXPECT_EQ(got.b, want.b) << "at " << x << "," << y;
}

GLint Integer(GLenum name) {
    // glGetIntegerv leaves the value alone on an error, so -1 keeps a failed query from passing as
    // 0.
    GLint value = -1;
    glGetIntegerv(name, &value);
    return value;
}

struct Matrix {
    GLfloat m[16];
    // Exact comparison suits its use here: a matrix that was saved and restored must come back
    // unchanged.
    bool operator==(const Matrix& o) const { return std::equal(m, m + 16, o.m); }
};

Matrix Current(GLenum which) {
    Matrix matrix = {};
    glGetFloatv(which, matrix.m);
    return matrix;
}

class Font : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(gl.ok());
        glViewport(0, 0, 800, 600);
        // What the scene sets before the overlay: texturing on, lighting off, white text.
        glEnable(GL_TEXTURE_2D);
        glDisable(GL_LIGHTING);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        path = scratch.Write("cells.bmp", CellSheet());
        MessageRecorder quiet;
        // Starts as failed, so the constructor has to write 0 for the test to go on.
        int failed = 1;
        font = new BitmapFont(path.c_str(), &failed);
        ASSERT_EQ(failed, 0);
    }
    // Runs while gl still lives, since the font's destructor deletes GL objects. If SetUp stopped
    // early, font is null and the delete does nothing.
    void TearDown() override { delete font; }
    // Clears to black and prints one text at (column, row).
    void PrintAlone(int column, int row, const char* text, int set) {
        glClearColor(0, 0, 0, 0);
        // Clearing first matters because glyphs blend with what is already there; over black,
        // opaque white-tinted texels come out in exactly the sheet's colour.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        font->Begin();
        font->Print(column, row, text, set);
        font->End();
    }
    GlContext gl;
    BmpScratch scratch;
    std::string path;
    BitmapFont* font = nullptr;
};

TEST_F(Font, CompilesTwoHundredFiftySixListsAndOwnsThem) {
    ASSERT_NE(font->listBase, 0u);
    for (GLuint g = 0; g < 256; ++g) {
        EXPECT_TRUE(glIsList(font->listBase + g)) << g;
    }
    // The names just outside the range must be unused, which shows that exactly 256 lists were
    // made.
    EXPECT_FALSE(glIsList(font->listBase + 256));
    EXPECT_FALSE(glIsList(font->listBase - 1));
    EXPECT_TRUE(glIsTexture(font->sheetTexture));
    const GLuint base = font->listBase;
    const GLuint sheet = font->sheetTexture;
    delete font;
    // TearDown deletes font again, so it must be null by then.
    font = nullptr;
    EXPECT_FALSE(glIsList(base));
    EXPECT_FALSE(glIsList(base + 255));
    EXPECT_FALSE(glIsTexture(sheet));
}

TEST_F(Font, MissingSheetFailsAndCreatesNothing) {
    MessageRecorder boxes;
    int failed = 0;
    BitmapFont* broken = new BitmapFont(scratch.Path("none.bmp").c_str(), &failed);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(broken->listBase, 0u);
    EXPECT_EQ(broken->sheetTexture, 0u);
    EXPECT_EQ(boxes.boxes().size(), 1u);
    // A font that failed to load has base 0. Deleting 256 lists from there would cover the names 1
    // to 255, where the working font's lists may lie.
    delete broken;
    // The working font is untouched.
    EXPECT_TRUE(glIsList(font->listBase));
    EXPECT_TRUE(glIsTexture(font->sheetTexture));
}

TEST_F(Font, GlyphQuadLiesWhereTheGridSays) {
    struct Case {
        int column, row;
        int x, y; // lower-left corner of the quad
    };
    // A column is 11 units wide and a row 16 high, counted from the top of 600: column 15, row 3
    // gives x = 165 and y = 600 - 4 * 16 = 536. Column 71, row 36 gives 781 and 8, which still
    // leaves a pixel to check on the right and below.
    for (const Case& c : {Case{0, 0, 0, 584}, Case{15, 3, 165, 536}, Case{71, 36, 781, 8}}) {
        SCOPED_TRACE("column " + std::to_string(c.column) + " row " + std::to_string(c.row));
        PrintAlone(c.column, c.row, "A", 0);
        const GlContext::Rgb a = CellColour('A' - 32);
        ExpectPixel(gl, c.x, c.y, a);
        // The quad is 16 pixels on a side, so its last pixel is at +15 and the first outside it at
        // +16.
        ExpectPixel(gl, c.x + 15, c.y + 15, a);
        ExpectPixel(gl, c.x + 7, c.y + 8, a);
        if (c.x > 0) {
            ExpectPixel(gl, c.x - 1, c.y + 8, black);
        }
        ExpectPixel(gl, c.x + 16, c.y + 8, black);
        ExpectPixel(gl, c.x + 8, c.y - 1, black);
        if (c.y + 16 < 600) {
            ExpectPixel(gl, c.x + 8, c.y + 16, black);
        }
    }
}

TEST_F(Font, GlyphsAdvanceElevenUnitsAndBlend) {
    PrintAlone(0, 0, "!\"", 0);
    const GlContext::Rgb first = CellColour(1);
    const GlContext::Rgb second = CellColour(2);
    // The quads cover x 0 to 15 and 11 to 26. Pixel 5 belongs to the first alone, 20 to the second
    // alone, 27 to neither, and 13 below lies in the overlap.
    ExpectPixel(gl, 5, 590, first);
    ExpectPixel(gl, 20, 590, second);
    ExpectPixel(gl, 27, 590, black);
    // Where the quads overlap: source + destination x (1 - source colour).
    auto blend = [](int src, int dst) { return std::min(255, src + dst * (255 - src) / 255); };
    const GlContext::Rgb mixed = gl.Pixel(13, 590);
    // In green, for example, 64 + 57 * 191 / 255 gives 106; the tolerance of 2 absorbs rounding in
    // the driver and in this integer formula.
    EXPECT_NEAR(mixed.r, blend(second.r, first.r), 2);
    EXPECT_NEAR(mixed.g, blend(second.g, first.g), 2);
    EXPECT_NEAR(mixed.b, blend(second.b, first.b), 2);
}

TEST_F(Font, GlyphSetsAndSignedBytes) {
    struct Case {
        const char* name;
        const char* text;
        int set;
        int glyph; // shown at column 0, or -1 for nothing at all
    };
    // Set 0 subtracts 32 from the byte and a positive set adds 96, with the byte taken as signed.
    // '!' is 33, giving 1 or 129; 0xA1 is -95, giving 1 in set 1; 0x80 is -128, giving -160 in set
    // 0, which is no glyph.
    const Case cases[] = {
        {"set 0", "!", 0, 1},
        {"set 1", "!", 1, 129},
        {"set 2 prints as set 1", "!", 2, 129},
        {"set -1 prints nothing", "!", -1, -1},
        {"control byte in set 1", "\x01", 1, 97},
        {"control byte in set 0", "\x1F", 0, -1},
        {"high byte in set 1", "\xA1", 1, 1},
        {"high byte in set 0 prints nothing", "\x80", 0, -1},
        {"text closes up after a skipped byte", "\xC1!", 0, 1},
        {"empty text", "", 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrintAlone(0, 0, c.text, c.set);
        ExpectPixel(gl, 5, 590, c.glyph < 0 ? black : CellColour(c.glyph));
        // A glyph at column 0 ends at x = 15. Had a skipped byte moved the pen by 11, the next
        // glyph would cover this pixel and leave x = 5 black.
        ExpectPixel(gl, 20, 590, black);
    }
}

TEST_F(Font, BeginAndEndChangeExactlyTheirState) {
    // Depth test and blending start as the opposite of what End leaves, so the checks after End
    // show that it sets fixed values rather than restoring these.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-5, 5, -5, 5, -5, 5);
    const Matrix projection = Current(GL_PROJECTION_MATRIX);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(3, 4, 0);
    const Matrix modelview = Current(GL_MODELVIEW_MATRIX);

    font->Begin();
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(Integer(GL_BLEND_SRC), GL_SRC_ALPHA);
    EXPECT_EQ(Integer(GL_BLEND_DST), GL_ONE_MINUS_SRC_COLOR);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(Integer(GL_TEXTURE_BINDING_2D), static_cast<GLint>(font->sheetTexture));
    EXPECT_EQ(Integer(GL_MATRIX_MODE), GL_MODELVIEW);
    EXPECT_TRUE(Current(GL_MODELVIEW_MATRIX) == modelview); // Print resets it, not Begin
    const Matrix ortho = Current(GL_PROJECTION_MATRIX);
    EXPECT_FLOAT_EQ(ortho.m[0], 2.0f / 800);
    EXPECT_FLOAT_EQ(ortho.m[5], 2.0f / 600);
    // -2 / (far - near) is -1, so the depth range is 2 deep; the two -1 offsets below put the
    // origin at the lower-left corner.
    EXPECT_FLOAT_EQ(ortho.m[10], -1.0f);
    EXPECT_FLOAT_EQ(ortho.m[12], -1.0f);
    EXPECT_FLOAT_EQ(ortho.m[13], -1.0f);

    for (int set : {0, 1, 5}) {
        // Even an empty text sets the position and list base. Printing three times at one place
        // shows that the modelview matrix is reset each time and does not add up.
        font->Print(15, 3, "", set);
        const Matrix moved = Current(GL_MODELVIEW_MATRIX);
        EXPECT_FLOAT_EQ(moved.m[12], 165.0f);
        EXPECT_FLOAT_EQ(moved.m[13], 536.0f);
        EXPECT_FLOAT_EQ(moved.m[0], 1.0f);
        // The sum is unsigned, so a base below 32 wraps round for set 0; the cast yields the same
        // bits that the query returns as a signed number.
        EXPECT_EQ(Integer(GL_LIST_BASE), static_cast<GLint>(font->listBase + (set ? 96 : -32)));
    }

    font->End();
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(Integer(GL_MATRIX_MODE), GL_MODELVIEW);
    EXPECT_TRUE(Current(GL_MODELVIEW_MATRIX) == modelview);
    EXPECT_TRUE(Current(GL_PROJECTION_MATRIX) == projection);
}

// A black sheet with three lit texels, each given from the sheet's top left: the left column of
// glyph 18, the middle of glyph 34 and the top-left corner of glyph 68.
Bytes MostlyBlackSheet() {
    BmpFixture fixture;
    fixture.width = 256;
    fixture.height = 256;
    fixture.pixels = StoredRows(256, 256, 24, [](int x, int y) {
        const int fromTop = 255 - y;
        // Glyph 18 covers x 32 to 47 and rows 16 to 31, so x = 32 also lies in the ring of glyph
        // 17. The texel at (64, 64) likewise touches the ring of glyph 51, whose cell ends at 63
        // both ways. The one at (40, 40) is too deep inside glyph 34 to reach a neighbour's ring.
        const bool lit =
            (x == 32 && fromTop == 20) || (x == 40 && fromTop == 40) || (x == 64 && fromTop == 64);
        return lit ? 0xffffffu : 0u;
    });
    return BuildBmp(fixture);
}

// Linear filtering reads one texel beyond a quad's cell at its edges whenever the quad is not
// drawn texel for texel, so a glyph is blank only when its cell and the ring of texels around it
// are black.
TEST_F(Font, BlankGlyphsAreThoseWhoseCellAndItsRingAreBlack) {
    MessageRecorder quiet;
    int failed = 1;
    BitmapFont sheet(scratch.Write("black.bmp", MostlyBlackSheet()).c_str(), &failed);
    ASSERT_EQ(failed, 0);
    const struct {
        int glyph;
        bool blank;
        const char* why;
    } cases[] = {
        {0, true, "black, at the sheet's corner"},
        {17, false, "its right neighbour's first column is lit"},
        {18, false, "its own first column is lit"},
        {33, true, "its right neighbour is lit only inside"},
        {34, false, "a texel in its middle is lit"},
        {51, false, "the texel diagonally below and right of its cell is lit"},
        {68, false, "its own top-left texel is lit"},
        {255, true, "black, at the sheet's opposite corner"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sheet.blankGlyph[c.glyph], c.blank) << "glyph " << c.glyph << ": " << c.why;
    }
    // The sheet of flat colours has none.
    EXPECT_EQ(std::count(font->blankGlyph, font->blankGlyph + 256, true), 0);
}

} // namespace
