// Text over the picture: 256 display-list glyphs from a 16 x 16 glyph sheet, printed on an
// 11 x 16 grid of a fixed 800 x 600 overlay space. Set 0 is the sheet's upper half, set 1 its
// lower half.
#pragma once

#include "common/platform.h"

class BitmapFont {
  public:
    // Loads the sheet and compiles the lists; *failed becomes 1 when the sheet did not load
    // (then nothing is created), 0 when it did.
    BitmapFont(const char* sheetPath, int* failed);
    // Needs the font's rendering context to be current.
    ~BitmapFont();
    BitmapFont(const BitmapFont&) = delete;
    BitmapFont& operator=(const BitmapFont&) = delete;

    // Overlay state for the prints: the 800 x 600 projection, blending, no depth test.
    void Begin();
    // Prints text from the column and row counted from the top left, in set 0 or 1.
    void Print(int column, int row, const char* text, int set);
    // Leaves the overlay: both matrices restored, depth test on, blending off.
    void End();

    // Text laid out ahead, for drawing many glyphs in one batch of quads, between Begin and End.
    // BeginLaidOut keeps the current projection and loads identity into both matrices; LayOut
    // then gives, inside the caller's glBegin(GL_QUADS) and glEnd (or a display list of them),
    // the quads that Print(column, row, text, set) draws, each corner already in clip
    // coordinates as the GL computes them from that projection and the glyph's translation, so
    // the pixels are Print's in an 800 x 600 viewport (stretched to another size, within one
    // level); EndLaidOut loads the projection back, the modelview at identity.
    void BeginLaidOut();
    // With inkOnly each glyph's quad is cut to its glyphInk part, less to fill, for text in
    // white (1 in each channel), where the pixels stay Print's. A colour below 1 can come out one
    // step apart at a few pixels once the corners move, so such text is laid out whole.
    void LayOut(int column, int row, const char* text, int set, bool inkOnly) const;
    void EndLaidOut();

    // Whether every texel a glyph's quad can sample is black: the row colour times black, blended
    // as c + d (1 - c), leaves the frame buffer unchanged, so LayOut gives no quad for it.
    bool blankGlyph[256] = {};
    // The part of each glyph's 16 x 16 quad, in its units, outside which every pixel the quad
    // covers samples black texels only, so that blending leaves it as it was. The whole quad
    // unless the sheet is 256 x 256 texels, a texel to a unit.
    struct GlyphInk {
        unsigned char left = 0, right = 16, bottom = 0, top = 16;
    };
    GlyphInk glyphInk[256];

    GLuint listBase = 0;
    GLuint sheetTexture = 0;
    GLfloat laidOutProjection[16] = {}; // column-major, as BeginLaidOut found it

  private:
    // Reads the bound sheet back and fills blankGlyph and glyphInk.
    void FindGlyphInk();
};
