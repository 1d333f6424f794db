// BMP files into OpenGL textures, for whoever draws with them; the globe's mipmapped one is
// loaded by Scene::LoadMipmappedTexture through LoadMipmappedTextureFile.
#pragma once

#include "common/platform.h"
#include "resources/rgb_image.h"

// Null for a null path or a file that cannot be opened (no message); otherwise what
// ReadBmpImage gives, which shows its own message on failure.
RgbImage* LoadImageFile(const char* path);

// A single-level, linear, clamped texture; returns 1, or 0 after telling the user. The name is
// written only on success, and the new texture is left bound.
int LoadLinearTexture(const char* path, GLuint* textureName);

// A mipmapped texture, linear when magnified and linear in the nearest level when minified;
// returns 1, or 0 after telling the user. The name is written only on success, and the new
// texture is left bound.
int LoadMipmappedTextureFile(const char* path, GLuint* textureName);
