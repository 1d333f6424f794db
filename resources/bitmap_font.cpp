#include "resources/bitmap_font.h"

#include <cstring>

#include "resources/texture_loader.h"

BitmapFont::BitmapFont(const char* sheetPath, int* failed) {
    const int loaded = LoadLinearTexture(sheetPath, &sheetTexture);
    *failed = loaded ? 0 : 1;
    if (!loaded) {
        return;
    }
    listBase = glGenLists(256);
    glBindTexture(GL_TEXTURE_2D, sheetTexture);
    for (int glyph = 0; glyph < 256; ++glyph) {
        const int column = glyph % 16;
        const int row = glyph / 16;
        // Multiples of 1/16: exact in floating point.
        const float s0 = static_cast<float>(column) / 16.0f;
        const float s1 = s0 + 1.0f / 16.0f;
        const float tTop = 1.0f - static_cast<float>(row) / 16.0f;
        const float tBottom = tTop - 1.0f / 16.0f;
        glNewList(listBase + static_cast<GLuint>(glyph), GL_COMPILE);
        glBegin(GL_QUADS);
        glTexCoord2f(s0, tBottom);
        glVertex2i(0, 0);
        glTexCoord2f(s1, tBottom);
        glVertex2i(16, 0);
        glTexCoord2f(s1, tTop);
        glVertex2i(16, 16);
        glTexCoord2f(s0, tTop);
        glVertex2i(0, 16);
        glEnd();
        // The advance is part of each glyph, so a whole string is one glCallLists.
        glTranslatef(11.0f, 0.0f, 0.0f);
        glEndList();
    }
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
