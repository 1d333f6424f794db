// The help panel over a known background: every row's text, cell, glyph set and colour in both
// languages, the dark quad's corners, and the glyphs' blending over it.
#include "tests/win/scene_fixture.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "app/settings.h"
#include "app/window_procedure.h"
#include "resources/bitmap_font.h"

namespace {

struct ExpectedRow {
    int row, column, set;
    float red, green, blue;
    const char* english;
    const char* slovak;
};

const ExpectedRow expectedRows[] = {
    {3, 15, 0, 1, 1, 1, "Program: Vellicor", "Program: Vellicor"},
    {4, 8, 0, 0.9f, 0.9f, 1, "Programmer: the Vellicor developers, vellicor.example.org",
     "Naprogramoval: the Vellicor developers, vellicor.example.org"},
    {5, 10, 0, 1, 1, 1, "Controls:", "Pouzivane klavesy:"},
    {6, 15, 1, 1, 1, 1, "P - on/off wire frame", "P - zapne/vypne zobrazovanie ciar"},
    {7, 15, 1, 1, 1, 1, "L - on/off lighting", "L - zapne/vypne svetlo"},
    {8, 15, 1, 1, 1, 1, "T - show maked texture", "T - zobrazy vytvorenu texturu"},
    {9, 15, 1, 1, 1, 1, "0,1,..,9 - set size of texture on 2^key",
     "0,1,..,9 - nastavuje velkost textury na 2^klavesu"},
    {10, 15, 1, 1, 1, 1, "1. row - FPS", "1. riadok - FPS"},
    {11, 15, 1, 1, 1, 1, "2. row - time to copy screen to texture",
     "2. riadok - cas potrebny na skopirovanie do textury"},
    {12, 15, 1, 1, 1, 1, "3. row - size of texture", "3. riadok - velkost textury"},
    {13, 15, 1, 1, 1, 1, "H - help", "H - help"},
};

// The part of the 800 x 600 buffer compared: the panel's rows and its quad, with a margin.
const int areaBottom = 360;
const int areaHeight = 200;
const float background[3] = {0.8f, 0.7f, 0.6f};

bool InsideQuad(int x, int y) {
    return x >= 80 && x < 800 && y >= 400 && y < 555;
}

// The statistics rows above the panel print there too; they are checked elsewhere.
bool StatisticsCorner(int x, int y) {
    return x < 200 && y >= 552;
}

// The row whose glyph cells cover the pixel, or null.
const ExpectedRow* RowAt(int x, int y, bool english) {
    for (const ExpectedRow& row : expectedRows) {
        const int left = 11 * row.column;
        const int right =
            left + 11 * static_cast<int>(strlen(english ? row.english : row.slovak)) + 5;
        const int bottom = 584 - 16 * row.row;
        if (x >= left && x < right && y >= bottom && y < bottom + 16) {
            return &row;
        }
    }
    return nullptr;
}

TEST_F(SceneTest, HelpPanelRowsQuadAndBlendingInBothLanguages) {
    MakeScene();
    for (bool english : {true, false}) {
        const char* language = english ? "English" : "Slovak";
        // The glyphs alone: each expected text printed by the font on black, in its colour.
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        scene->font->Begin();
        for (const ExpectedRow& row : expectedRows) {
            glColor3f(row.red, row.green, row.blue);
            scene->font->Print(row.column, row.row, english ? row.english : row.slovak, row.set);
        }
        scene->font->End();
        glColor4f(1, 1, 1, 1);
        const std::vector<unsigned char> glyphs = context.Pixels(0, areaBottom, 800, areaHeight);

        // The panel as the frame draws it, over a flat background.
        glClearColor(background[0], background[1], background[2], 0);
        glClear(GL_COLOR_BUFFER_BIT);
        const GlContext::Rgb plain = context.Pixel(0, 0);
        const int behind[3] = {plain.r, plain.g, plain.b};
        scene->BeginOverlay();
        glDisable(GL_LIGHTING);
        DisplaySettings.english = english ? 1 : 0;
        KeyTable['H'] = 1;
        scene->DrawOverlay();
        const std::vector<unsigned char> panel = context.Pixels(0, areaBottom, 800, areaHeight);

        // Black at alpha 0.6 leaves 40 percent of the background; then each glyph adds its
        // colour c over what lies behind, d: c + d (1 - c).
        std::map<std::string, int> wrong;
        std::map<std::string, std::string> firstWrong;
        for (int y = areaBottom; y < areaBottom + areaHeight; ++y) {
            for (int x = 0; x < 800; ++x) {
                if (StatisticsCorner(x, y)) {
                    continue;
                }
                const size_t k = (static_cast<size_t>(y - areaBottom) * 800 + x) * 3;
                for (int c = 0; c < 3; ++c) {
                    const double under = InsideQuad(x, y) ? 0.4 * behind[c] : behind[c];
                    const double glyph = glyphs[k + c];
                    const double want = glyph + under * (1 - glyph / 255);
                    if (std::fabs(panel[k + c] - want) <= 4) {
                        continue;
                    }
                    const ExpectedRow* row = RowAt(x, y, english);
                    const std::string what =
                        row == nullptr ? std::string("the dark quad from (80, 400) to (800, 555)")
                                       : "row " + std::to_string(row->row) + " \"" +
                                             (english ? row->english : row->slovak) +
                                             "\" (its text, cell, glyph set, colour or blending)";
                    if (wrong[what]++ == 0) {
                        firstWrong[what] = "at " + std::to_string(x) + "," + std::to_string(y) +
                                           " channel " + std::to_string(c) + ": " +
                                           std::to_string(panel[k + c]) + " for " +
                                           std::to_string(static_cast<int>(want));
                    }
                }
            }
        }
        for (const auto& [what, count] : wrong) {
            ADD_FAILURE() << language << ": " << what << " differs in " << count
                          << " values, first " << firstWrong[what];
        }
        KeyTable['H'] = 0;
    }
}

} // namespace
