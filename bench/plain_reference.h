// The demo's frame written as flatly as it goes, sharing none of the program's frame code: the
// yardstick the frame benchmark holds the program against, and the copy's peers.
#pragma once

#include <vector>

#include "bench/copy_ways.h"
#include "common/platform.h"

// How the globe gets into the cube's texture, and how the copy is timed.
struct ReferenceCopy {
    CopyWay way = CopyWay::TexImage;
    bool alone = false; // glFinish before and after the copy, inside the timing: the copy alone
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
    HDC dc = nullptr;
    HGLRC context = nullptr;
    GLuint globeTexture = 0;
    GLuint sheetTexture = 0;
    GLuint glyphLists = 0;
    CopyWays ways;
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
bool OpenReference(PlainReference* reference, int x, int y);
// Releases what OpenReference made; the window's context must be current or none at all.
void CloseReference(PlainReference* reference);
// Makes the reference's context current.
void UseReference(const PlainReference& reference);

// One frame at the given edge with reference->keys, swapped; the copy's seconds go to *copySeconds.
void DrawReferenceFrame(PlainReference* reference, ReferenceCopy copy, int edge,
                        double* copySeconds);
// Clear and swap: the ceiling of any frame.
void DrawEmptyFrame(PlainReference* reference);
