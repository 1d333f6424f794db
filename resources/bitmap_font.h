// Text over the picture: 256 display-list glyphs from a 16 x 16 glyph sheet, printed on an
// 11 x 16 grid of a fixed 800 x 600 overlay space. Set 0 is the sheet's upper half, set 1 its
// lower half.
#pragma once

#include "app/platform.h"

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

    GLuint listBase = 0;
    GLuint sheetTexture = 0;
};
