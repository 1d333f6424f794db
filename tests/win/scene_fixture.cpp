/*
 * Gives scene tests an equal start: SetUp resets process-wide settings, keys and angles, the test
 * calls MakeScene before Rewind or drawing, and TearDown deletes the scene.
 */
#include "tests/win/scene_fixture.h"

#include <cmath>
#include <cstring>

#include "app/display_window.h"
#include "app/settings.h"
#include "app/window_procedure.h"

void SceneTest::SetUp() {
    ASSERT_TRUE(context.ok());
    DisplaySettings = DisplaySettingsRecord();
    DisplaySettings.fullscreen = false;
    DisplayWindow.window = context.window();
    std::memset(KeyTable, 0, sizeof KeyTable);
    sceneInitFailed = 0;
    textureSize = 256;
    spinAngle = 0.0f;
    tiltAngle = 0.0f;
    copyTime = 0.0f;
}

void SceneTest::TearDown() {
    // The context member outlives this call, so the scene is deleted while its context still
    // exists; null is fine without MakeScene.
    delete scene;
    scene = nullptr;
    DisplayWindow.window = nullptr;
}

void SceneTest::MakeScene() {
    scene = new Scene();
    ASSERT_EQ(sceneInitFailed, 0);
    ASSERT_TRUE(messages.boxes().empty());
}

void SceneTest::Rewind() {
    spinAngle = 0.0f;
    tiltAngle = 0.0f;
    scene->framesPerSecond = 200.0f;
}

std::vector<unsigned char> CopiedImage(int* width, int* height) {
    glBindTexture(GL_TEXTURE_2D, 0);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, height);
    std::vector<unsigned char> image(static_cast<size_t>(*width) * *height * 3);
    // Rows are packed tightly: at width 2 a row is 6 bytes, which the default alignment of 4 would
    // pad to 8, past the buffer's size.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, image.data());
    return image;
}

bool Enabled(GLenum capability) {
    return glIsEnabled(capability) == GL_TRUE;
}

double HalfFieldTangent() {
    return std::tan(22.5 * 3.14159265358979323846 / 180);
}
