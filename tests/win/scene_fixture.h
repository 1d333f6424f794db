// A Scene on a real WGL context in an 800 x 600 hidden window, with fresh settings, keys and
// process-wide scene values, message boxes recorded.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "scene/scene.h"
#include "tests/win/gl_context.h"
#include "tests/win/message_recorder.h"

class SceneTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Constructs the scene from data/ of the working directory.
    void MakeScene();
    // Puts the angles and the estimate back where they were, so two frames draw alike.
    void Rewind();

    GlContext context{800, 600};
    MessageRecorder messages;
    Scene* scene = nullptr;
};

// Virtual-key codes of the scene's letter keys: a letter key's code is its capital.
constexpr int keyH = 'H', keyL = 'L', keyP = 'P', keyT = 'T';

// The image of texture object 0, rows bottom-up, packed RGB.
std::vector<unsigned char> CopiedImage(int* width, int* height);

// tan of half the 45-degree field of view of both perspectives.
double HalfFieldTangent();

// Whether a GL capability is on.
bool Enabled(GLenum capability);
