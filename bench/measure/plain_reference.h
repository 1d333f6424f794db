// The demo's frame written as flatly as it goes, sharing none of the program's frame code: the
// yardstick the frame benchmark holds the program against, and the copy's peers.
#pragma once

#include <vector>

#include "bench/measure/card_clock.h"
#include "bench/measure/copy_ways.h"
#include "common/platform.h"

// How the globe gets into the cube's texture, and how the copy is timed.
struct ReferenceCopy {
    CopyWay way = CopyWay::TexImage;
    // glFinish before the copy, outside its timing, and after it, inside: the copy alone.
    bool alone = false;
};

// What the user holds or has switched, as the reference draws it.
struct FrameKeys {
    bool preview = false;   // T held: the copy shown flat at (10, 10)
    bool help = false;      // H held: the help panel
    bool english = true;    // the panel's language
    bool wireframe = false; // P switched on: the globe in lines
    bool unlit = false;     // L switched off: no lighting
    bool noRows = false;    // the three statistics rows left out, to show what they cost
};

struct PlainReference {
    HWND window = nullptr;
    bool ownsWindow = false; // false when drawing into another's window through its own context
    HDC dc = nullptr;
    HGLRC context = nullptr;
    GLuint globeTexture = 0;
    GLuint sheetTexture = 0;
    GLuint glyphLists = 0;
    CopyWays ways;
    CardClock clock;
    std::vector<double>* cardTimes = nullptr; // where the copy's card-clock times go, if timed
    // The globe's strips, computed once: per vertex a normal, (s, t) and a position.
    std::vector<float> sphere;
    int strips = 0;
    int stripVertices = 0;
    float spin = 0.0f;
    float tilt = 0.0f;
    float framesPerSecond = 200.0f;
    double secondsPerTick = 0.0;
    FrameKeys keys;
};

// Opens an 800 x 600 client window at (x, y) with its own class, a context current on it, both
// pictures from data/ and the glyph lists. False, with everything released, when a step fails.
bool OpenReference(PlainReference* reference, int x, int y, const char* title = "Plain reference");
// The same in an existing 800 x 600 client window that has its pixel format: a context of the
// reference's own on the window's device context, so that both draw into one window in turns.
bool OpenReferenceIn(PlainReference* reference, HWND window);
// Releases what OpenReference made, and the window only if it made it; the reference's context
// must be current or none at all.
void CloseReference(PlainReference* reference);
// Makes the reference's context current.
void UseReference(const PlainReference& reference);

// One frame at the given edge with reference->keys, swapped through benchSwap; the copy's
// seconds go to *copySeconds, and where the context has timer queries and reference->cardTimes
// is set, its milliseconds on the card go there a frame or more later.
void DrawReferenceFrame(PlainReference* reference, ReferenceCopy copy, int edge,
                        double* copySeconds);
// Clear and swap (through benchSwap): the ceiling of any frame.
void DrawEmptyFrame(PlainReference* reference);
