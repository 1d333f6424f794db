/*
 * Draws a textured globe, has it copied into a texture, then draws a cube and optional preview and
 * text over it, timing the copy on the way. OpenReference makes a window and hands on to
 * OpenReferenceIn, which builds the context, textures, glyph lists and sphere data that later
 * frames reuse. DrawReferenceFrame runs its stages in a fixed order because they lean on GL state
 * left by one another: DrawCube undoes the globe's line mode, and DrawText turns lighting off and
 * depth testing back on. CloseReference takes everything down and resets the struct.
 */
#include "bench/measure/plain_reference.h"

#include <cstdio>
#include <cstring>

#include "bench/measure/swap_interval.h"
#include "resources/bmp_file.h"
#include "scene/sphere_mesh.h"

namespace {

const char referenceClass[] = "VellicorPlainReference";
constexpr int clientWidth = 800;
constexpr int clientHeight = 600;
constexpr int globeBands = 10; // per hemisphere
constexpr int globeSegments = 20;

// Closing only posts the quit message and leaves the window standing, because DefWindowProcA would
// destroy it while the context still draws there; CloseReference destroys it later.
LRESULT CALLBACK ReferenceProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Returns a new texture holding the picture at path, mipmapped or linear; 0 when it cannot be read.
GLuint LoadTexture(const char* path, bool mipmapped) {
    RgbImage* image = nullptr;
    if (ReadBmpFile(path, &image) != BmpStatus::Ok) {
        return 0;
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // Rows are handed over as tightly packed 3-byte pixels; the default alignment of 4 would skew
    // a picture whose row length is not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (mipmapped) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGB8, image->width, image->height, GL_RGB,
                          GL_UNSIGNED_BYTE, image->pixels);
    } else {
        // The default minifying filter expects mipmaps, and with level 0 alone the texture would
        // count as incomplete and not be applied. Clamping keeps filtering at the sheet's edge
        // from blending in the opposite edge.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
        glTexImage2D(GL_TEXTURE_2D, 0, 3, image->width, image->height, 0, GL_RGB, GL_UNSIGNED_BYTE,
                     image->pixels);
    }
    // GL has taken its own copy of the pixels by now, so the image can go.
    FreeRgbImage(image);
    return name;
}

// 256 glyphs of a 16 x 16 sheet, each a 16-pixel quad followed by an 11-pixel advance.
GLuint MakeGlyphLists(GLuint sheet) {
    const GLuint base = glGenLists(256);
    glBindTexture(GL_TEXTURE_2D, sheet);
    for (int glyph = 0; glyph < 256; ++glyph) {
        const float s = static_cast<float>(glyph % 16) / 16.0f;
        // The sheet's first row lies at the top, where t is 1. Glyph 17 is column 1 of row 1: s =
        // 0.0625 and t = 0.9375, so its cell reaches down to t = 0.875.
        const float t = 1.0f - static_cast<float>(glyph / 16) / 16.0f;
        glNewList(base + static_cast<GLuint>(glyph), GL_COMPILE);
        glBegin(GL_QUADS);
        glTexCoord2f(s, t - 0.0625f);
        glVertex2i(0, 0);
        glTexCoord2f(s + 0.0625f, t - 0.0625f);
        glVertex2i(16, 0);
        glTexCoord2f(s + 0.0625f, t);
        glVertex2i(16, 16);
        glTexCoord2f(s, t);
        glVertex2i(0, 16);
        glEnd();
        // The advance is compiled into the list and stays on the matrix after the call, which is
        // how a string called glyph by glyph moves right without any position of its own.
        glTranslatef(11.0f, 0.0f, 0.0f);
        glEndList();
    }
    return base;
}

// Appends eight floats per vertex: normal at 0, (s, t) at 3, position at 5. DrawGlobe reads by
// these same offsets, so the two must change together.
void KeepVertex(void* context, const float normal[3], float s, float t, const float position[3]) {
    std::vector<float>& to = *static_cast<std::vector<float>*>(context);
    to.insert(to.end(), normal, normal + 3);
    to.push_back(s);
    to.push_back(t);
    to.insert(to.end(), position, position + 3);
}

void NoStripMark(void*) {}

// State set once for the context's life; later stages that switch part of it must put it back or
// rely on a later stage to do so.
void SetFixedState() {
    glEnable(GL_TEXTURE_2D);
    glShadeModel(GL_SMOOTH);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    const GLfloat ambient[] = {0.2f, 0.2f, 0.2f, 1.0f};
    const GLfloat white[] = {1.0f, 1.0f, 1.0f, 1.0f};
    const GLfloat light[] = {0.0f, 0.0f, 10.0f, 1.0f};
    const GLfloat specular[] = {0.9f, 0.9f, 0.9f, 1.0f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    // GL transforms the position by the modelview matrix in force at this call, so it is set
    // before any frame moves that matrix. The light then stays fixed to the viewer while globe and
    // cube turn beneath it.
    glLightfv(GL_LIGHT0, GL_POSITION, light);
    glEnable(GL_LIGHT0);
    glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, white);
    glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
    glMaterialf(GL_FRONT, GL_SHININESS, 128.0f);
    glColor3f(1.0f, 1.0f, 1.0f);
}

// Only differences between two readings mean anything. OpenReferenceIn must have set
// secondsPerTick first, since it starts at 0 and would make each reading 0.
double Now(const PlainReference& reference) {
    LARGE_INTEGER count;
    QueryPerformanceCounter(&count);
    return static_cast<double>(count.QuadPart) * reference.secondsPerTick;
}

// Draws the globe into an edge by edge square at the lower left, hence the aspect of 1.0, and
// moves both angles on for the next stage. Lighting is only ever switched on here; DrawText is
// what switches it off again each frame.
void DrawGlobe(PlainReference* r, int edge) {
    if (!r->keys.unlit) {
        glEnable(GL_LIGHTING);
    }
    if (r->keys.wireframe) {
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    }
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, 1.0, 0.1, 100.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glViewport(0, 0, edge, edge);
    glClearColor(0.0f, 0.0f, 0.4f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBindTexture(GL_TEXTURE_2D, r->globeTexture);
    glTranslatef(0.0f, 0.0f, -35.0f);
    glRotatef(r->spin * 10.0f, 0.0f, 1.0f, 0.0f);
    // Dividing by the last frame's rate makes the speed independent of it: at 200 frames per
    // second spin grows by 0.045 degrees a frame, 9 a second. The globe has already been rotated
    // by the old value, while DrawCube sees the new one.
    r->spin += 9.0f / r->framesPerSecond;
    r->tilt += 5.0f / r->framesPerSecond;
    // Taking 360 off spin takes 3600 off the globe's angle, ten whole turns, so neither the globe
    // nor the cube jumps.
    if (r->spin > 360.0f) {
        r->spin -= 360.0f;
    }
    if (r->tilt > 360.0f) {
        r->tilt -= 360.0f;
    }
    // Walks the array straight through, strips times stripVertices times 8 floats: 20 strips of 42
    // vertices make 6720. The counts must match what EmitSphere delivered, or the pointer runs
    // past the end.
    const float* v = r->sphere.data();
    for (int strip = 0; strip < r->strips; ++strip) {
        glBegin(GL_TRIANGLE_STRIP);
        for (int i = 0; i < r->stripVertices; ++i, v += 8) {
            glNormal3fv(v);
            glTexCoord2fv(v + 3);
            glVertex3fv(v + 5);
        }
        glEnd();
    }
}

// The cube's six faces: normal, then four corners of (s, t, x, y, z).
const float cube[6][23] = {
    {0, 0, 1, 0, 0, -10, -10, 10, 1, 0, 10, -10, 10, 1, 1, 10, 10, 10, 0, 1, -10, 10, 10},
    {0, 0, -1, 1, 0, -10, -10, -10, 1, 1, -10, 10, -10, 0, 1, 10, 10, -10, 0, 0, 10, -10, -10},
    {0, 1, 0, 0, 1, -10, 10, -10, 0, 0, -10, 10, 10, 1, 0, 10, 10, 10, 1, 1, 10, 10, -10},
    {0, -1, 0, 1, 1, -10, -10, -10, 0, 1, 10, -10, -10, 0, 0, 10, -10, 10, 1, 0, -10, -10, 10},
    {1, 0, 0, 1, 0, 10, -10, -10, 1, 1, 10, 10, -10, 0, 1, 10, 10, 10, 0, 0, 10, -10, 10},
    {-1, 0, 0, 0, 0, -10, -10, -10, 1, 0, -10, -10, 10, 1, 1, -10, 10, 10, 0, 1, -10, 10, -10},
};

// Clears the globe away, so the copy must have been made before. No texture is bound here: the
// cube wears whichever one is bound when CopyGlobe returns.
void DrawCube(const PlainReference& r) {
    glViewport(0, 0, clientWidth, clientHeight);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (r.keys.wireframe) {
        // Line mode is meant for the globe alone; without this the cube, preview and text quads
        // would be outlines too.
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    }
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, static_cast<double>(clientWidth) / clientHeight, 0.1, 100.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0.0f, 0.0f, -45.0f);
    glRotatef(r.tilt, 1.0f, 0.0f, 0.0f);
    glRotatef(r.spin, 0.0f, 1.0f, 0.0f);
    glRotatef(180.0f, 0.0f, 1.0f, 0.0f);
    glBegin(GL_QUADS);
    for (const float* face : cube) {
        glNormal3fv(face);
        for (int corner = 0; corner < 4; ++corner) {
            // Skips the 3 floats of the normal, then 5 per corner: corner 2 has its (s, t) at 13
            // and its position at 15 to 17, and corner 3 ends at 22, the last of the 23.
            glTexCoord2fv(face + 3 + 5 * corner);
            glVertex3fv(face + 5 + 5 * corner);
        }
    }
    glEnd();
}

// The copy just made, flat and unlit at its real size, 10 pixels in from the lower-left corner.
void DrawPreview(int edge) {
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // One unit is one pixel under the full-window viewport DrawCube has set.
    glOrtho(0, clientWidth, 0, clientHeight, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2i(10, 10);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2i(10 + edge, 10);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2i(10 + edge, 10 + edge);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2i(10, 10 + edge);
    glEnd();
}

// Needs the modelview matrix selected and the sheet bound. Row 0 has its baseline at y = 584, so
// its 16-pixel glyphs touch the top at 600.
void PrintRow(const PlainReference& r, int column, int row, const char* text, int set) {
    glLoadIdentity();
    glTranslatef(static_cast<float>(11 * column), static_cast<float>(584 - 16 * row), 0.0f);
    // The sheet starts at the space, code 32, and set 1 is its second half: 'A' (65) in set 1
    // calls list 128 + 65 - 32 = 161. GL_BYTE is signed, so texts must stay within plain ASCII.
    glListBase(r.glyphLists + 128u * static_cast<GLuint>(set) - 32u);
    glCallLists(static_cast<GLsizei>(strlen(text)), GL_BYTE, text);
}

struct HelpLine {
    int row, column, set;
    const char* english;
    const char* slovak;
};

const HelpLine helpLines[] = {
    {3, 15, 0, "Program: Vellicor", "Program: Vellicor"},
    {4, 8, 0, "Programmer: the Vellicor developers, vellicor.example.org",
     "Naprogramoval: the Vellicor developers, vellicor.example.org"},
    {5, 10, 0, "Controls:", "Pouzivane klavesy:"},
    {6, 15, 1, "P - on/off wire frame", "P - zapne/vypne zobrazovanie ciar"},
    {7, 15, 1, "L - on/off lighting", "L - zapne/vypne svetlo"},
    {8, 15, 1, "T - show maked texture", "T - zobrazy vytvorenu texturu"},
    {9, 15, 1, "0,1,..,9 - set size of texture on 2^key",
     "0,1,..,9 - nastavuje velkost textury na 2^klavesu"},
    {10, 15, 1, "1. row - FPS", "1. riadok - FPS"},
    {11, 15, 1, "2. row - time to copy screen to texture",
     "2. riadok - cas potrebny na skopirovanie do textury"},
    {12, 15, 1, "3. row - size of texture", "3. riadok - velkost textury"},
    {13, 15, 1, "H - help", "H - help"},
};

// The dark quad, then each line printed by its glyph lists, the credit line tinted.
void DrawHelp(const PlainReference& r) {
    glDisable(GL_TEXTURE_2D);
    // The panel darkens what is behind it to 40 percent; the blend for glyphs is put back before
    // the lines are printed.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0.0f, 0.0f, 0.0f, 0.6f);
    // PrintRow leaves its translation and the glyph advances on the matrix, which would shift the
    // panel.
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
    for (const HelpLine& line : helpLines) {
        if (line.row == 4) {
            glColor3f(0.9f, 0.9f, 1.0f);
        }
        PrintRow(r, line.column, line.row, r.keys.english ? line.english : line.slovak, line.set);
        if (line.row == 4) {
            glColor3f(1.0f, 1.0f, 1.0f);
        }
    }
}

// Comes last so that the text lies over the picture. The rate shown is the previous frame's, as
// this one has not ended yet.
void DrawText(const PlainReference& r, double copySeconds, int edge) {
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_COLOR);
    glEnable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, r.sheetTexture);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, clientWidth, 0, clientHeight, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    if (!r.keys.noRows) {
        char text[32];
        snprintf(text, sizeof text, "%.4g", r.framesPerSecond);
        PrintRow(r, 0, 0, text, 0);
        snprintf(text, sizeof text, "%.4g ms", copySeconds * 1000.0);
        PrintRow(r, 0, 1, text, 0);
        snprintf(text, sizeof text, "%d.", edge);
        PrintRow(r, 0, 2, text, 0);
    }
    if (r.keys.help) {
        DrawHelp(r);
    }
    glDisable(GL_BLEND);
    // DrawGlobe does not enable depth testing itself and counts on finding it on in the next
    // frame.
    glEnable(GL_DEPTH_TEST);
}

} // namespace

// The class name can be registered once at a time, so a second call before CloseReference fails at
// registration and leaves the struct untouched.
bool OpenReference(PlainReference* r, int x, int y, const char* title) {
    WNDCLASSA windowClass = {};
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = ReferenceProcedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = referenceClass;
    if (RegisterClassA(&windowClass) == 0) {
        return false;
    }
    // Grows the rectangle by the frame and title bar, so that the client area, not the whole
    // window, is 800 x 600.
    RECT outer = {0, 0, clientWidth, clientHeight};
    AdjustWindowRect(&outer, WS_OVERLAPPEDWINDOW, FALSE);
    r->window =
        CreateWindowA(referenceClass, title, WS_OVERLAPPEDWINDOW, x, y, outer.right - outer.left,
                      outer.bottom - outer.top, nullptr, nullptr, windowClass.hInstance, nullptr);
    // Set even when the window could not be created, so that CloseReference still unregisters the
    // class.
    r->ownsWindow = true;
    PIXELFORMATDESCRIPTOR format = {};
    format.nSize = sizeof(format);
    format.nVersion = 1;
    format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    format.iPixelType = PFD_TYPE_RGBA;
    format.cColorBits = 32;
    format.cDepthBits = 16;
    r->dc = r->window != nullptr ? GetDC(r->window) : nullptr;
    const int chosen = r->dc != nullptr ? ChoosePixelFormat(r->dc, &format) : 0;
    if (chosen == 0 || !SetPixelFormat(r->dc, chosen, &format)) {
        CloseReference(r);
        return false;
    }
    ShowWindow(r->window, SW_SHOW);
    return OpenReferenceIn(r, r->window);
}

bool OpenReferenceIn(PlainReference* r, HWND window) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    r->secondsPerTick = 1.0 / static_cast<double>(frequency.QuadPart);
    r->window = window;
    // OpenReference has already fetched the device context; fetching it again would leave one
    // unreleased.
    if (r->dc == nullptr) {
        r->dc = GetDC(window);
    }
    // A window's pixel format is set once; a second context takes the one it has.
    if (r->dc != nullptr && GetPixelFormat(r->dc) != 0) {
        r->context = wglCreateContext(r->dc);
    }
    if (r->context == nullptr || !wglMakeCurrent(r->dc, r->context)) {
        CloseReference(r);
        return false;
    }
    LoadCopyWays();
    LoadCardClock();
    r->globeTexture = LoadTexture("data/earth.bmp", true);
    r->sheetTexture = LoadTexture("data/font.bmp", false);
    if (r->globeTexture == 0 || r->sheetTexture == 0) {
        CloseReference(r);
        return false;
    }
    r->glyphLists = MakeGlyphLists(r->sheetTexture);
    // KeepVertex appends, so leftovers would come before the new vertices. The strip marks are
    // ignored because strips all have the same length and can be told apart by counting.
    r->sphere.clear();
    const SphereSink keep = {NoStripMark, KeepVertex, NoStripMark, &r->sphere};
    EmitSphere(10.0f, globeBands, globeSegments, keep);
    r->strips = 2 * globeBands;
    r->stripVertices = 2 * (globeSegments + 1);
    SetFixedState();
    glViewport(0, 0, clientWidth, clientHeight);
    return true;
}

// Also cleans up after an opening that stopped halfway, hence the checks. GL objects go while the
// context still exists, then the context, the device context, the window, and last the class,
// which cannot be unregistered while a window uses it.
void CloseReference(PlainReference* r) {
    if (r->context != nullptr) {
        ReleaseCopyWays(&r->ways);
        ReleaseCardClock(&r->clock);
        const GLuint textures[] = {r->globeTexture, r->sheetTexture};
        glDeleteTextures(2, textures);
        if (r->glyphLists != 0) {
            glDeleteLists(r->glyphLists, 256);
        }
        wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(r->context);
    }
    if (r->dc != nullptr) {
        ReleaseDC(r->window, r->dc);
    }
    if (r->ownsWindow) {
        if (r->window != nullptr) {
            DestroyWindow(r->window);
        }
        UnregisterClassA(referenceClass, GetModuleHandleA(nullptr));
    }
    *r = PlainReference();
}

void UseReference(const PlainReference& r) {
    wglMakeCurrent(r.dc, r.context);
}

void DrawReferenceFrame(PlainReference* r, ReferenceCopy copy, int edge, double* copySeconds) {
    const double frameStart = Now(*r);
    BeforeGlobe(&r->ways, copy.way, edge);
    DrawGlobe(r, edge);
    PrepareCopy(&r->ways, copy.way, edge);
    // Finishing the globe first keeps its pending drawing out of the copy's time; finishing again
    // below makes the time include the copy's execution. Without both, the figure is only what the
    // calls took to return.
    if (copy.alone) {
        glFinish();
    }
    const bool onCard = r->cardTimes != nullptr && CardClockMissing() == nullptr;
    // The card timer starts before the first clock reading and stops after the second, so its own
    // calls are not counted in copySeconds.
    if (onCard) {
        StartCardTimer(&r->clock, r->cardTimes);
    }
    const double copyStart = Now(*r);
    CopyGlobe(&r->ways, copy.way, edge);
    if (copy.alone) {
        glFinish();
    }
    const double copyEnd = Now(*r);
    if (onCard) {
        StopCardTimer(&r->clock);
    }
    *copySeconds = copyEnd - copyStart;
    DrawCube(*r);
    if (r->keys.preview) {
        DrawPreview(edge);
    }
    DrawText(*r, *copySeconds, edge);
    benchSwap(r->dc);
    // The same rate estimate drives the motion as in the program: the last frame's.
    const double seconds = Now(*r) - frameStart;
    // A clock that has not moved gives the starting rate of 200 instead of a division by zero. The
    // check that follows comes after the reading, so its time does not slow the motion.
    r->framesPerSecond = seconds > 0.0 ? static_cast<float>(1.0 / seconds) : 200.0f;
    CheckFirstFrame(&r->ways, copy.way, edge);
}

// Leaves the angles and the rate alone, so empty frames do not disturb the motion of the drawn
// ones.
void DrawEmptyFrame(PlainReference* r) {
    glViewport(0, 0, clientWidth, clientHeight);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    benchSwap(r->dc);
}
