// The closing steps of a frame: its measurement, the three statistics rows and the help panel.
#include "scene/scene.h"

#include <cstring>

#include "common/shared_records.h"
#include "resources/bitmap_font.h"
#include "scene/frame_statistics.h"
#include "scene/number_text.h"

static const int keyH = 0x48;

namespace {

struct PanelRow {
    int row;
    int column;
    int set;
    float red, green, blue;
    const char* english;
    const char* slovak;
};

const PanelRow panelRows[] = {
    {3, 15, 0, 1.0f, 1.0f, 1.0f, "Program: Vellicor", "Program: Vellicor"},
    {4, 8, 0, 0.9f, 0.9f, 1.0f, "Programmer: the Vellicor developers, vellicor.example.org",
     "Naprogramoval: the Vellicor developers, vellicor.example.org"},
    {5, 10, 0, 1.0f, 1.0f, 1.0f, "Controls:", "Pouzivane klavesy:"},
    {6, 15, 1, 1.0f, 1.0f, 1.0f, "P - on/off wire frame", "P - zapne/vypne zobrazovanie ciar"},
    {7, 15, 1, 1.0f, 1.0f, 1.0f, "L - on/off lighting", "L - zapne/vypne svetlo"},
    {8, 15, 1, 1.0f, 1.0f, 1.0f, "T - show maked texture", "T - zobrazy vytvorenu texturu"},
    {9, 15, 1, 1.0f, 1.0f, 1.0f, "0,1,..,9 - set size of texture on 2^key",
     "0,1,..,9 - nastavuje velkost textury na 2^klavesu"},
    {10, 15, 1, 1.0f, 1.0f, 1.0f, "1. row - FPS", "1. riadok - FPS"},
    {11, 15, 1, 1.0f, 1.0f, 1.0f, "2. row - time to copy screen to texture",
     "2. riadok - cas potrebny na skopirovanie do textury"},
    {12, 15, 1, 1.0f, 1.0f, 1.0f, "3. row - size of texture", "3. riadok - velkost textury"},
    {13, 15, 1, 1.0f, 1.0f, 1.0f, "H - help", "H - help"},
};

} // namespace

void Scene::DrawOverlay() {
    font->Begin();

    const float elapsed = frameTimer.Elapsed();
    frameTimer.Restart();
    MeasureFrame(elapsed, framesPerSecond, fpsTime, fpsFrames, displayedFps);

    // One buffer for the three rows, each laid out straight from it; the three are one batch of
    // quads, a single draw.
    font->BeginLaidOut();
    glBegin(GL_QUADS);
    FormatNumberText(displayedFps, textBuffer);
    font->LayOut(0, 0, textBuffer, 0, true);
    FormatNumberText(static_cast<double>(copyTime) * 1000.0, textBuffer);
    std::memcpy(textBuffer + std::strlen(textBuffer), " ms", 4);
    font->LayOut(0, 1, textBuffer, 0, true);
    FormatNumberText(textureSize, textBuffer);
    font->LayOut(0, 2, textBuffer, 0, true);
    glEnd();
    font->EndLaidOut();

    if (KeyTable[keyH]) {
        DrawHelpPanel();
    }
    font->End();
}

void Scene::DrawHelpPanel() {
    // Black at alpha 0.6 leaves 40 percent of what lies behind.
    glDisable(GL_TEXTURE_2D);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0.0f, 0.0f, 0.0f, 0.6f);
    glLoadIdentity();
    glBegin(GL_QUADS);
    glVertex2i(80, 400);
    glVertex2i(800, 400);
    glVertex2i(800, 555);
    glVertex2i(80, 555);
    glEnd();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_COLOR);
    glEnable(GL_TEXTURE_2D);

    // The text of a language never changes: laid out once into a display list, its rows in
    // their colours as one batch of quads, and replayed. The list ends on white.
    const int language = DisplaySettings.english != 0 ? 0 : 1;
    font->BeginLaidOut();
    if (helpPanelLists[language] == 0) {
        helpPanelLists[language] = glGenLists(1);
        glNewList(helpPanelLists[language], GL_COMPILE);
        glBegin(GL_QUADS);
        for (const PanelRow& line : panelRows) {
            glColor3f(line.red, line.green, line.blue);
            const bool white = line.red == 1.0f && line.green == 1.0f && line.blue == 1.0f;
            font->LayOut(line.column, line.row, language == 0 ? line.english : line.slovak,
                         line.set, white);
        }
        glEnd();
        glEndList();
    }
    glCallList(helpPanelLists[language]);
    font->EndLaidOut();
}
