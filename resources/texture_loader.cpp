#include "resources/texture_loader.h"

#include <cstdio>

#include "common/message_box.h"
#include "resources/bmp_decoder.h"
#include "resources/bmp_reader.h"

RgbImage* LoadImageFile(const char* path) {
    if (path == nullptr) {
        return nullptr;
    }
    // Only a check that the file opens; the reader opens it again in binary mode.
    FILE* file = fopen(path, "r");
    if (file == nullptr) {
        return nullptr;
    }
    fclose(file);
    return ReadBmpImage(path);
}

// Returns the loaded picture, or null after the loader's message.
static RgbImage* LoadForTexture(const char* path) {
    RgbImage* image = LoadImageFile(path);
    if (image == nullptr) {
        ShowMessageBox("Chyba na\xE8\xEDtania obr\xE1zka.", path != nullptr ? path : "",
                       MB_OK | MB_ICONERROR, nullptr);
    }
    return image;
}

// Generates and binds a new texture name and readies GL to read the packed rows.
static void BeginUpload(GLuint* textureName) {
    glGenTextures(1, textureName);
    glBindTexture(GL_TEXTURE_2D, *textureName);
    // Rows are packed; the default alignment of 4 would read past the block.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
}

int LoadLinearTexture(const char* path, GLuint* textureName) {
    RgbImage* image = LoadForTexture(path);
    if (image == nullptr) {
        return 0;
    }
    BeginUpload(textureName);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glTexImage2D(GL_TEXTURE_2D, 0, 3, image->width, image->height, 0, GL_RGB, GL_UNSIGNED_BYTE,
                 image->pixels);
    FreeRgbImage(image);
    return 1;
}

int LoadMipmappedTextureFile(const char* path, GLuint* textureName) {
    RgbImage* image = LoadForTexture(path);
    if (image == nullptr) {
        return 0;
    }
    BeginUpload(textureName);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGB8, image->width, image->height, GL_RGB, GL_UNSIGNED_BYTE,
                      image->pixels);
    FreeRgbImage(image);
    return 1;
}
