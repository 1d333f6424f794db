// Scenes built and deleted many times in one context, as F1 does: nothing the Scene allocates
// with new, and no texture or display list it makes, outlives it.
#include "tests/win/scene_fixture.h"

#include <string>

#include "app/display_window.h"
#include "app/settings.h"
#include "app/window_procedure.h"
#include "tests/fixtures/scratch_folder.h"
#include "tests/win/allocation_counter.h"

namespace {

// Texture and display-list names that are live in the current context, among the first 8192.
int LiveGlNames() {
    int live = 0;
    for (GLuint name = 1; name <= 8192; ++name) {
        live += glIsTexture(name) == GL_TRUE;
        live += glIsList(name) == GL_TRUE;
    }
    return live;
}

// Builds and deletes a scene, with a frame drawn when it is ready and one with the help panel in
// each language; true when it was ready.
bool SceneCycle(MessageRecorder& messages) {
    sceneInitFailed = 0;
    Scene* scene = new Scene();
    const bool ready = sceneInitFailed == 0;
    if (ready) {
        scene->DrawFrame();
        KeyTable[keyH] = 1;
        for (const int english : {1, 0}) {
            DisplaySettings.english = english;
            scene->DrawFrame();
        }
        KeyTable[keyH] = 0;
    }
    delete scene;
    messages.Clear();
    return ready;
}

using SceneLifetime = SceneTest;

TEST_F(SceneLifetime, RepeatedScenesLeaveNoAllocationAndNoGlName) {
    struct Case {
        const char* name;
        std::vector<std::string> files; // the data files the scene finds
        bool ready;
    };
    const Case cases[] = {
        {"ready scene", {"earth.bmp", "font.bmp"}, true},
        {"glyph sheet missing", {"earth.bmp"}, false},
        {"globe picture missing", {"font.bmp"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder scratch;
        scratch.AddDataFiles(c.files);
        scratch.Enter();
        // The first scene may leave lasting state behind (the runtime's, the recorder's buffer).
        EXPECT_EQ(SceneCycle(messages), c.ready);
        const long allocations = LiveAllocations();
        const int names = LiveGlNames();
        for (int i = 0; i < 40; ++i) {
            EXPECT_EQ(SceneCycle(messages), c.ready);
        }
        EXPECT_EQ(LiveAllocations(), allocations) << "allocations outlive the scenes";
        EXPECT_EQ(LiveGlNames(), names) << "textures or lists outlive the scenes";
        EXPECT_EQ(names, 0) << "textures or lists outlive the first scene";
    }
}

} // namespace
