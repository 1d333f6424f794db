// The help panel over a known background: every row's text, cell, glyph set and colour in both
// languages, the dark quad's corners, and the glyphs' blending over it; and the whole frame,
// statistics rows and panel, against the same text printed glyph by glyph through the font, at
// 800 x 600 and at configured sizes that stretch the overlay.
#include "tests/win/scene_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "app/display_window.h"
#include "app/settings.h"
#include "app/window_procedure.h"
#include "resources/bitmap_font.h"
#include "scene/number_text.h"
#include "scene/timer_clocks.h"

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
        KeyTable[keyH] = 1;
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
        KeyTable[keyH] = 0;
    }
}

// A counter that never moves: every interval is 0, so the angles stay, the copy reads 0 ms and the
// displayed rate keeps what the test gave it.
BOOL WINAPI FrozenCounter(LARGE_INTEGER* count) {
    count->QuadPart = 1000;
    return TRUE;
}

// The overlay as the font prints it glyph by glyph, one list per glyph: the statistics rows,
// then with help the dark quad and every panel row in its colour.
void PrintOverlayByGlyph(Scene* scene, bool help, bool english) {
    BitmapFont* font = scene->font;
    font->Begin();
    FormatNumberText(scene->displayedFps, scene->textBuffer);
    font->Print(0, 0, scene->textBuffer, 0);
    FormatNumberText(static_cast<double>(copyTime) * 1000.0, scene->textBuffer);
    std::strcat(scene->textBuffer, " ms");
    font->Print(0, 1, scene->textBuffer, 0);
    FormatNumberText(textureSize, scene->textBuffer);
    font->Print(0, 2, scene->textBuffer, 0);
    if (help) {
        glDisable(GL_TEXTURE_2D);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glColor4f(0, 0, 0, 0.6f);
        glLoadIdentity();
        glBegin(GL_QUADS);
        glVertex2i(80, 400);
        glVertex2i(800, 400);
        glVertex2i(800, 555);
        glVertex2i(80, 555);
        glEnd();
        glColor4f(1, 1, 1, 1);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_COLOR);
        glEnable(GL_TEXTURE_2D);
        for (const ExpectedRow& row : expectedRows) {
            glColor3f(row.red, row.green, row.blue);
            font->Print(row.column, row.row, english ? row.english : row.slovak, row.set);
        }
        glColor3f(1, 1, 1);
    }
    font->End();
}

// Puts the real clocks back however the test ends.
struct RealClocksAfterwards {
    TimerClocksRecord real = timerClocks;
    ~RealClocksAfterwards() { timerClocks = real; }
};

// Every pixel of the back buffer reads back what a clear wrote: a window larger than the screen
// still has a surface of its whole size, so the frames compared are pixels the GL drew.
void ExpectTheWholeBufferDrawn(const GlContext& gl, int width, int height) {
    glClearColor(0.2f, 0.4f, 0.6f, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    const std::vector<unsigned char> cleared = gl.Pixels(0, 0, width, height);
    const GlContext::Rgb first = gl.Pixel(0, 0);
    int other = 0;
    for (size_t k = 0; k < cleared.size(); k += 3) {
        other += cleared[k] != first.r || cleared[k + 1] != first.g || cleared[k + 2] != first.b;
    }
    EXPECT_EQ(other, 0) << "pixels of the " << width << " x " << height << " buffer hold no clear";
    EXPECT_EQ(first.b, 153) << "the clear colour (0.2, 0.4, 0.6)";
}

// A frame from the same start, its overlay drawn by the scene or printed glyph by glyph, read
// back whole.
std::vector<unsigned char> OverlayFrame(Scene* scene, const GlContext& gl, bool byGlyph, bool help,
                                        bool english) {
    spinAngle = 0.0f;
    tiltAngle = 0.0f;
    scene->framesPerSecond = 200.0f;
    textureSize = 64;
    scene->displayedFps = 1234.5f; // "1235"
    DisplaySettings.english = english ? 1 : 0;
    KeyTable[keyH] = help ? 1 : 0;
    scene->ApplySceneKeys();
    scene->DrawGlobePass();
    scene->CopyGlobe();
    scene->DrawCubePass();
    scene->BeginOverlay();
    glDisable(GL_LIGHTING);
    if (byGlyph) {
        PrintOverlayByGlyph(scene, help, english);
    } else {
        scene->DrawOverlay();
    }
    KeyTable[keyH] = 0;
    return gl.Pixels(0, 0, DisplaySettings.width, DisplaySettings.height);
}

// The pixels of two frames that differ at all, the first of them and the largest difference in
// a channel.
struct FrameDifference {
    int pixels = 0;
    int first = -1;
    int largest = 0;
};

FrameDifference Compare(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    FrameDifference difference;
    for (size_t k = 0; k < a.size(); k += 3) {
        int most = 0;
        for (size_t channel = k; channel < k + 3; ++channel) {
            most = std::max(most, std::abs(a[channel] - b[channel]));
        }
        if (most > 0 && difference.pixels++ == 0) {
            difference.first = static_cast<int>(k / 3);
        }
        difference.largest = std::max(difference.largest, most);
    }
    return difference;
}

TEST_F(SceneTest, OverlayPixelsMatchTheTextPrintedGlyphByGlyph) {
    const RealClocksAfterwards restore;
    timerClocks.queryCounter = FrozenCounter;
    // The overlay spans 800 x 600 units whatever the configured size, so at any other size it is
    // stretched; there some pixels come out one level apart.
    struct Size {
        int width, height;
        int largest; // the largest difference allowed in a channel
    };
    const Size sizes[] = {
        {800, 600, 0}, {640, 480, 1}, {1024, 768, 1}, {1280, 1024, 1}, {1600, 1200, 1},
    };
    struct Kind {
        const char* name;
        bool help, english;
    };
    const Kind kinds[] = {
        {"statistics rows", false, true},
        {"English help panel", true, true},
        {"Slovak help panel", true, false},
    };
    for (const Size& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
        DisplaySettings.width = size.width;
        DisplaySettings.height = size.height;
        {
            // A window of the configured size, as the program opens it, and a scene in it.
            GlContext sized(size.width, size.height);
            ASSERT_TRUE(sized.ok());
            DisplayWindow.window = sized.window();
            RECT client = {};
            GetClientRect(sized.window(), &client);
            ASSERT_EQ(client.right, size.width);
            ASSERT_EQ(client.bottom, size.height);
            ExpectTheWholeBufferDrawn(sized, size.width, size.height);
            const std::unique_ptr<Scene> sizedScene(new Scene());
            ASSERT_EQ(sceneInitFailed, 0);
            for (const Kind& kind : kinds) {
                const FrameDifference difference =
                    Compare(OverlayFrame(sizedScene.get(), sized, false, kind.help, kind.english),
                            OverlayFrame(sizedScene.get(), sized, true, kind.help, kind.english));
                std::printf("%d x %d, %s: %d pixels differ, by at most %d\n", size.width,
                            size.height, kind.name, difference.pixels, difference.largest);
                EXPECT_LE(difference.largest, size.largest)
                    << kind.name << ": " << difference.pixels
                    << " pixels differ from the text printed glyph by glyph, by up to "
                    << difference.largest << ", first at " << difference.first % size.width << ","
                    << difference.first / size.width;
            }
        }
        context.MakeCurrent();
    }
    DisplayWindow.window = context.window();
    DisplaySettings.width = 800;
    DisplaySettings.height = 600;
}

} // namespace
