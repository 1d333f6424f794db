/*
 * Builds and releases the scene's GL resources and switches the context between its 3D and 2D
 * set-ups. The constructor loads the texture, then the font, and sets the fixed state only if both
 * succeeded; sceneInitFailed carries the outcome. Resize stores the client size, which
 * BeginPerspective later turns into the aspect ratio. BeginPerspective and BeginOverlay each
 * replace the projection and leave the modelview at identity.
 */
#include "scene/scene.h"

#include <initializer_list>
#include <new>

#include "common/shared_records.h"
#include "resources/bitmap_font.h"
#include "resources/texture_loader.h"

int sceneInitFailed = 0;

// The overlay's orthographic projection over the configured size, then modelview identity.
static void LoadOverlayProjection() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Units are configured pixels: with 800 x 600 configured and a 1600 x 1200 client, one unit
    // covers two pixels each way.
    glOrtho(0, DisplaySettings.width, 0, DisplaySettings.height, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// Timers first, so that the first frame's measurement includes the loading.
Scene::Scene()
    : font(nullptr), frameTimer(), copyTimer(), globeTexture(0), targetTexture(0),
      framesPerSecond(200.0f), fpsTime(0.0f), fpsFrames(0.0f), displayedFps(0.0f), lightingOn(true),
      wireframeOn(false), viewportWidth(0), viewportHeight(0), helpPanelLists{0, 0} {
    if (LoadMipmappedTexture("data/earth.bmp", &globeTexture) == 0) {
        sceneInitFailed = 1;
        // The object still counts as constructed, so its destructor will run; font is null here,
        // which delete accepts.
        return;
    }
    // The font receives the flag's address, so the test below also covers a failure reported
    // through it.
    font = new (std::nothrow) BitmapFont("data/font.bmp", &sceneInitFailed);
    if (font == nullptr) {
        // A scene without a font never counts as ready.
        sceneInitFailed = 1;
    }
    if (sceneInitFailed == 0) {
        InitGlState();
    }
}

Scene::~Scene() {
    for (const GLuint list : {helpPanelLists[0], helpPanelLists[1]}) {
        // Zero marks a language whose help panel was not compiled.
        if (list != 0) {
            glDeleteLists(list, 1);
        }
    }
    delete font;
    glDeleteTextures(1, &globeTexture);
    glDeleteTextures(1, &targetTexture);
}

int Scene::LoadMipmappedTexture(const char* path, GLuint* textureName) {
    return LoadMipmappedTextureFile(path, textureName);
}

void Scene::InitGlState() {
    if (DisplaySettings.fullscreen) {
        Resize(DisplaySettings.width, DisplaySettings.height);
    } else {
        RECT client = {};
        GetClientRect(DisplayWindow.window, &client);
        Resize(client.right, client.bottom);
    }
    glEnable(GL_TEXTURE_2D);
    glShadeModel(GL_SMOOTH);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);

    const GLfloat ambientLight[] = {0.2f, 0.2f, 0.2f, 1.0f};
    const GLfloat white[] = {1.0f, 1.0f, 1.0f, 1.0f};
    // Positional, given under the identity: fixed in eye space, 10 units behind the eye.
    const GLfloat lightPosition[] = {0.0f, 0.0f, 10.0f, 1.0f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambientLight);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    // GL transforms the position by the modelview current at this call; Resize above left that at
    // identity.
    glLightfv(GL_LIGHT0, GL_POSITION, lightPosition);
    glEnable(GL_LIGHT0);

    const GLfloat specular[] = {0.9f, 0.9f, 0.9f, 1.0f};
    glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, white);
    glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
    glMaterialf(GL_FRONT, GL_SHININESS, 128.0f);
    glColor3f(1.0f, 1.0f, 1.0f);
}

void Scene::Resize(int width, int height) {
    viewportWidth = width;
    viewportHeight = height;
    SetOverlayViewport(width, height);
}

void SetOverlayViewport(int width, int height) {
    glViewport(0, 0, width, height == 0 ? 1 : height);
    LoadOverlayProjection();
}

void Scene::BeginPerspective() {
    glEnable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // A window sized to no client height would give no finite aspect: take the height as 1.
    const int height = viewportHeight == 0 ? 1 : viewportHeight;
    // The cast keeps the fraction: 800 x 600 gives 1.333, where integer division would give 1.
    gluPerspective(45.0, static_cast<double>(viewportWidth) / height, 0.1f, 100.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// Reads the two flags without changing them, so the chosen lighting and wireframe modes outlast
// the overlay.
void Scene::BeginOverlay() {
    if (lightingOn) {
        glDisable(GL_LIGHTING);
    }
    if (wireframeOn) {
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    }
    glDisable(GL_DEPTH_TEST);
    LoadOverlayProjection();
}
