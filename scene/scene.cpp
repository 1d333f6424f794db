// A stand-in scene until the demo scene lands: it clears the frame, and fails for real when the
// globe picture cannot be opened.
#include "scene/scene.h"

#include <cstdio>

#include "app/display_window.h"
#include "app/message_box.h"

int sceneInitFailed = 0;

Scene::Scene() {
    FILE* globe = fopen("data/earth.bmp", "rb");
    if (globe == nullptr) {
        ShowMessageBox("Chyba na\xE8\xEDtania obr\xE1zka.", "data/earth.bmp", MB_OK | MB_ICONERROR,
                       nullptr);
        sceneInitFailed = 1;
        return;
    }
    fclose(globe);
    RECT client = {};
    GetClientRect(DisplayWindow.window, &client);
    Resize(client.right, client.bottom);
}

Scene::~Scene() = default;

void Scene::Resize(int width, int height) {
    viewportWidth = width;
    viewportHeight = height;
    glViewport(0, 0, width, height == 0 ? 1 : height);
}

void Scene::DrawFrame() {
    glClearColor(0.0f, 0.0f, 0.4f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}
