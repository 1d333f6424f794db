// The scene object: owns what the demonstration draws with, one per rendering context.
#pragma once

#include "common/platform.h"
#include "common/shared_records.h"
#include "scene/interval_timer.h"

class BitmapFont;

class Scene {
  public:
    // Needs a current rendering context, the window in DisplayWindow.window and the loaded
    // DisplaySettings; reports failure only through sceneInitFailed.
    Scene();
    // Needs the scene's rendering context to be still current.
    ~Scene();
    // One owner deletes the GL names and the font; a copy would delete them twice.
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Loads a BMP file into a new mipmapped texture; returns 1, or 0 after telling the user.
    int LoadMipmappedTexture(const char* path, GLuint* textureName);

    // The fixed state of the context; run once, after both loads succeeded.
    void InitGlState();
    // Follows a new client size; the overlay still spans the configured size.
    void Resize(int width, int height);
    // Depth test and the cube's perspective, modelview at identity.
    void BeginPerspective();
    // The 2D overlay over the configured size: no lighting, fill, no depth test.
    void BeginOverlay();

    // One whole frame into the back buffer; the caller swaps.
    void DrawFrame();

    // The parts of a frame in their order, public so that a test can look between them.
    // L, Ctrl+L, P and the digits; lighting and the globe's polygon mode.
    void ApplySceneKeys();
    // The globe into the textureSize square in the lower-left corner; turns the angles.
    void DrawGlobePass();
    // The square into texture object 0, timed into copyTime.
    void CopyGlobe();
    // Clears and draws the cube carrying the copy.
    void DrawCubePass();
    // The copy flat at (10, 10), its real size.
    void DrawPreview();
    // Frame statistics, the three rows and, while H is held, the help panel.
    void DrawOverlay();

    BitmapFont* font;
    IntervalTimer frameTimer;
    IntervalTimer copyTimer;
    GLuint globeTexture;
    GLuint targetTexture; // always 0: the copy goes to the default texture object
    float framesPerSecond;
    float fpsTime;
    float fpsFrames;
    float displayedFps;
    char textBuffer[30];
    bool lightingOn;
    bool wireframeOn;
    int viewportWidth;
    int viewportHeight; // as reported, 0 included
    // The help panel's text, one display list per language (English, Slovak), compiled when
    // first shown; 0 until then.
    GLuint helpPanelLists[2];

  private:
    void DrawHelpPanel();
};

// Viewport over width x height (a height of 0 taken as 1) and the overlay projection.
void SetOverlayViewport(int width, int height);
