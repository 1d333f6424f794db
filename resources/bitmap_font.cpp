#include "resources/bitmap_font.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "resources/texture_loader.h"

namespace {

// A glyph's cell of the 16 x 16 sheet in texture coordinates: multiples of 1/16, exact in
// floating point.
struct GlyphCell {
    float s0, s1, tTop, tBottom;
};

GlyphCell CellOf(int glyph) {
    GlyphCell cell;
    cell.s0 = static_cast<float>(glyph % 16) / 16.0f;
    cell.s1 = cell.s0 + 1.0f / 16.0f;
    cell.tTop = 1.0f - static_cast<float>(glyph / 16) / 16.0f;
    cell.tBottom = cell.tTop - 1.0f / 16.0f;
    return cell;
}

// A glyph quad's corners in drawing order: lower left, lower right, upper right, upper left.
struct QuadCorner {
    bool right, top;
};
const QuadCorner quadCorners[4] = {{false, false}, {true, false}, {true, true}, {false, true}};

// The glyph that Print draws for a byte in a set (already limited to 1 at most), or -1 for a
// byte that names none of the 256 lists and so neither draws nor advances.
int GlyphOf(char byte, int set) {
    const long long glyph = 128LL * set - 32 + static_cast<signed char>(byte);
    return glyph >= 0 && glyph < 256 ? static_cast<int>(glyph) : -1;
}

// a times b for column-major 4 x 4 matrices, each sum taken left to right in single precision,
// the way the GL combines its projection and modelview.
void Multiply(const GLfloat a[16], const GLfloat b[16], GLfloat product[16]) {
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            product[4 * j + i] = a[i] * b[4 * j] + a[4 + i] * b[4 * j + 1] +
                                 a[8 + i] * b[4 * j + 2] + a[12 + i] * b[4 * j + 3];
        }
    }
}

// The texels a quad over [from, to] of a texture coordinate can sample, one axis of a texture of
// size texels, as the first and last index: linear filtering reads the two texels around the
// coordinate's texel position less one half, so a cell's ring of neighbours counts. Indices
// beyond the texture are clamped to its edge, which the cell itself holds; what clamping adds
// beyond it is the border colour, black.
void SampledTexels(float from, float to, int size, int* first, int* last) {
    *first = static_cast<int>(std::floor(from * static_cast<float>(size) - 0.5f));
    *last = static_cast<int>(std::floor(to * static_cast<float>(size) - 0.5f)) + 1;
    *first = *first < 0 ? 0 : *first;
    *last = *last > size - 1 ? size - 1 : *last;
}

} // namespace

void BitmapFont::FindGlyphInk() {
    GLint width = 0;
    GLint height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    if (width <= 0 || height <= 0) {
        return;
    }
    // The sheet as the GL holds it, row 0 at t = 0; rows of four-byte texels are packed at the
    // default alignment. The alpha the GL adds is not sampled into the colour.
    std::vector<unsigned char> texels(static_cast<size_t>(width) * height * 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    for (int glyph = 0; glyph < 256; ++glyph) {
        const GlyphCell cell = CellOf(glyph);
        int left, right, bottom, top;
        SampledTexels(cell.s0, cell.s1, width, &left, &right);
        SampledTexels(cell.tBottom, cell.tTop, height, &bottom, &top);
        // The box of the texels that are not black, in texels.
        int inkLeft = right + 1, inkRight = left - 1, inkBottom = top + 1, inkTop = bottom - 1;
        for (int y = bottom; y <= top; ++y) {
            const unsigned char* texel = &texels[(static_cast<size_t>(y) * width + left) * 4];
            for (int x = left; x <= right; ++x, texel += 4) {
                if (texel[0] != 0 || texel[1] != 0 || texel[2] != 0) {
                    inkLeft = std::min(inkLeft, x);
                    inkRight = std::max(inkRight, x);
                    inkBottom = std::min(inkBottom, y);
                    inkTop = std::max(inkTop, y);
                }
            }
        }
        blankGlyph[glyph] = inkLeft > inkRight;
        // On a 256 x 256 sheet a unit of the quad is a texel: the pixel over units u to u + 1
        // samples about texel u of the cell, and with the rounding of its coordinate reads no
        // further than u - 1 and u + 1. Pixels whose three are all black stay as they were.
        if (width == 256 && height == 256 && !blankGlyph[glyph]) {
            const int cellLeft = (glyph % 16) * 16;
            const int cellBottom = 256 - (glyph / 16 + 1) * 16;
            GlyphInk& ink = glyphInk[glyph];
            ink.left = static_cast<unsigned char>(std::max(0, inkLeft - cellLeft - 1));
            ink.right = static_cast<unsigned char>(std::min(16, inkRight - cellLeft + 2));
            ink.bottom = static_cast<unsigned char>(std::max(0, inkBottom - cellBottom - 1));
            ink.top = static_cast<unsigned char>(std::min(16, inkTop - cellBottom + 2));
        }
    }
}

BitmapFont::BitmapFont(const char* sheetPath, int* failed) {
    const int loaded = LoadLinearTexture(sheetPath, &sheetTexture);
    *failed = loaded ? 0 : 1;
    if (!loaded) {
        return;
    }
    listBase = glGenLists(256);
    glBindTexture(GL_TEXTURE_2D, sheetTexture);
    for (int glyph = 0; glyph < 256; ++glyph) {
        const GlyphCell cell = CellOf(glyph);
        glNewList(listBase + static_cast<GLuint>(glyph), GL_COMPILE);
        glBegin(GL_QUADS);
        for (const QuadCorner& corner : quadCorners) {
            glTexCoord2f(corner.right ? cell.s1 : cell.s0, corner.top ? cell.tTop : cell.tBottom);
            glVertex2i(corner.right ? 16 : 0, corner.top ? 16 : 0);
        }
        glEnd();
        // The advance is part of each glyph, so a whole string is one glCallLists.
        glTranslatef(11.0f, 0.0f, 0.0f);
        glEndList();
    }
    FindGlyphInk();
}

BitmapFont::~BitmapFont() {
    // A font whose sheet failed to load holds nothing.
    if (listBase != 0) {
        glDeleteLists(listBase, 256);
    }
    if (sheetTexture != 0) {
        glDeleteTextures(1, &sheetTexture);
    }
}

void BitmapFont::Begin() {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_COLOR);
    glEnable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, sheetTexture);
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, 800, 0, 600, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
}

void BitmapFont::Print(int column, int row, const char* text, int set) {
    glLoadIdentity();
    glTranslatef(static_cast<float>(11 * column), static_cast<float>(584 - 16 * row), 0.0f);
    if (set > 1) {
        set = 1;
    }
    // Bytes are signed: in set 0 the bytes 128 to 255 name no list and print nothing.
    // Unsigned arithmetic wraps like the list names do, for any set.
    glListBase(listBase + 128u * static_cast<GLuint>(set) - 32u);
    glCallLists(static_cast<GLsizei>(strlen(text)), GL_BYTE, text);
}

void BitmapFont::End() {
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
}

void BitmapFont::BeginLaidOut() {
    glGetFloatv(GL_PROJECTION_MATRIX, laidOutProjection);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void BitmapFont::LayOut(int column, int row, const char* text, int set, bool inkOnly) const {
    if (set > 1) {
        set = 1;
    }
    // The modelview of each glyph as Print leaves it: the row's translation, then 11 units per
    // glyph drawn before it; whole numbers, exact in single precision.
    GLfloat modelview[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    modelview[12] = static_cast<float>(11 * column);
    modelview[13] = static_cast<float>(584 - 16 * row);
    for (const char* byte = text; *byte != '\0'; ++byte) {
        const int glyph = GlyphOf(*byte, set);
        if (glyph < 0) {
            continue;
        }
        // A blank glyph leaves the picture as it was; it only advances.
        if (blankGlyph[glyph]) {
            modelview[12] += 11.0f;
            continue;
        }
        GLfloat toClip[16];
        Multiply(laidOutProjection, modelview, toClip);
        // Only the part of the quad whose pixels the glyph can change, its texture coordinates
        // those of the whole quad there: a unit is 1/256 of the sheet, exact in single precision.
        const GlyphCell cell = CellOf(glyph);
        const GlyphInk& ink = inkOnly ? glyphInk[glyph] : GlyphInk();
        for (const QuadCorner& corner : quadCorners) {
            const float x = static_cast<float>(corner.right ? ink.right : ink.left);
            const float y = static_cast<float>(corner.top ? ink.top : ink.bottom);
            GLfloat clip[4];
            for (int i = 0; i < 4; ++i) {
                clip[i] = toClip[i] * x + toClip[4 + i] * y + toClip[12 + i];
            }
            glTexCoord2f(cell.s0 + x * (cell.s1 - cell.s0) / 16.0f,
                         cell.tBottom + y * (cell.tTop - cell.tBottom) / 16.0f);
            glVertex4f(clip[0], clip[1], clip[2], clip[3]);
        }
        modelview[12] += 11.0f;
    }
}

void BitmapFont::EndLaidOut() {
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(laidOutProjection);
    glMatrixMode(GL_MODELVIEW);
}
