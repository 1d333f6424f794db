// The scene object: owns what the demonstration draws with, one per rendering context.
#pragma once

#include "app/platform.h"

class BitmapFont;

// Nonzero once a Scene failed to load its globe texture or its glyph sheet.
extern int sceneInitFailed;

class Scene {
  public:
    // Needs a current rendering context; reports failure only through sceneInitFailed.
    Scene();
    // Needs the scene's rendering context to be still current.
    ~Scene();

    void Resize(int width, int height);
    void DrawFrame();

    // Loads a BMP file into a new mipmapped texture; returns 1, or 0 after telling the user.
    int LoadMipmappedTexture(const char* path, GLuint* textureName);

    int viewportWidth = 0;
    int viewportHeight = 0;
};
