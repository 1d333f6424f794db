// One frame: the globe into a square of the back buffer, the square into a texture, the cube
// carrying it, and the overlay.
#include "scene/scene.h"

#include "common/shared_records.h"
#include "scene/scene_motion.h"
#include "scene/sphere.h"

int textureSize = 256;
float spinAngle = 0.0f;
float tiltAngle = 0.0f;
float copyTime = 0.0f;

static const int keyL = 0x4C;
static const int keyP = 0x50;
static const int keyT = 0x54;

namespace {

struct CubeVertex {
    GLfloat s, t, x, y, z;
};

struct CubeFace {
    GLfloat normal[3];
    CubeVertex corners[4];
};

// Edge 20 about the origin; each face wound counter-clockwise from outside, showing the whole
// texture once.
const CubeFace cubeFaces[6] = {
    {{0, 0, 1},
     {{0, 0, -10, -10, 10}, {1, 0, 10, -10, 10}, {1, 1, 10, 10, 10}, {0, 1, -10, 10, 10}}},
    {{0, 0, -1},
     {{1, 0, -10, -10, -10}, {1, 1, -10, 10, -10}, {0, 1, 10, 10, -10}, {0, 0, 10, -10, -10}}},
    {{0, 1, 0},
     {{0, 1, -10, 10, -10}, {0, 0, -10, 10, 10}, {1, 0, 10, 10, 10}, {1, 1, 10, 10, -10}}},
    {{0, -1, 0},
     {{1, 1, -10, -10, -10}, {0, 1, 10, -10, -10}, {0, 0, 10, -10, 10}, {1, 0, -10, -10, 10}}},
    {{1, 0, 0},
     {{1, 0, 10, -10, -10}, {1, 1, 10, 10, -10}, {0, 1, 10, 10, 10}, {0, 0, 10, -10, 10}}},
    {{-1, 0, 0},
     {{0, 0, -10, -10, -10}, {1, 0, -10, -10, 10}, {1, 1, -10, 10, 10}, {0, 1, -10, 10, -10}}},
};

} // namespace

void Scene::DrawFrame() {
    ApplySceneKeys();
    DrawGlobePass();
    CopyGlobe();
    DrawCubePass();
    BeginOverlay();
    glDisable(GL_LIGHTING);
    if (KeyTable[keyT]) {
        DrawPreview();
    }
    DrawOverlay();
}

void Scene::ApplySceneKeys() {
    if (KeyTable[keyL]) {
        if (KeyTable[VK_CONTROL]) {
            DisplaySettings.english = !DisplaySettings.english;
        } else {
            lightingOn = !lightingOn;
        }
        KeyTable[keyL] = 0;
    }
    // Lighting is off here: the previous frame's overlay switched it off.
    if (lightingOn) {
        glEnable(GL_LIGHTING);
    }
    if (KeyTable[keyP]) {
        wireframeOn = !wireframeOn;
        KeyTable[keyP] = 0;
    }
    glPolygonMode(GL_FRONT_AND_BACK, wireframeOn ? GL_LINE : GL_FILL);
    textureSize = TextureSizeForDigits(KeyTable, textureSize);
}

void Scene::DrawGlobePass() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, 1.0, 0.1f, 100.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glViewport(0, 0, textureSize, textureSize);
    glClearColor(0.0f, 0.0f, 0.4f, 0.0f);
    // The whole buffer, though only the square is copied: the copy time measures the copy after
    // this pass as it stands, so the pass must not be made cheaper.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    glBindTexture(GL_TEXTURE_2D, globeTexture);
    glTranslatef(0.0f, 0.0f, -35.0f);
    // The angle from before this frame's update: the globe turns ten times as fast as the cube.
    glRotatef(spinAngle * 10.0f, 0.0f, 1.0f, 0.0f);
    AdvanceAngles(framesPerSecond, tiltAngle, spinAngle);
    // Sent in immediate mode every frame, as the copy time's workload is defined.
    DrawSphere(10.0f, 10, 20);
}

void Scene::CopyGlobe() {
    glBindTexture(GL_TEXTURE_2D, targetTexture);
    // Without these the default minification filter wants mipmaps, and the cube stays bare.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    copyTimer.Restart();
    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 0, 0, textureSize, textureSize, 0);
    copyTime = copyTimer.Elapsed();
}

void Scene::DrawCubePass() {
    // The configured size, not the client size: one overlay unit stays one pixel.
    glViewport(0, 0, DisplaySettings.width, DisplaySettings.height);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    // Wireframe is for the globe only; the cube is always filled.
    if (wireframeOn) {
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    }
    BeginPerspective();
    glTranslatef(0.0f, 0.0f, -45.0f);
    glRotatef(tiltAngle, 1.0f, 0.0f, 0.0f);
    glRotatef(spinAngle, 0.0f, 1.0f, 0.0f);
    glRotatef(180.0f, 0.0f, 1.0f, 0.0f);
    glBegin(GL_QUADS);
    for (const CubeFace& face : cubeFaces) {
        glNormal3f(face.normal[0], face.normal[1], face.normal[2]);
        for (const CubeVertex& corner : face.corners) {
            glTexCoord2f(corner.s, corner.t);
            glVertex3f(corner.x, corner.y, corner.z);
        }
    }
    glEnd();
}

void Scene::DrawPreview() {
    const int edge = 10 + textureSize;
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2i(10, 10);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2i(edge, 10);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2i(edge, edge);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2i(10, edge);
    glEnd();
}
