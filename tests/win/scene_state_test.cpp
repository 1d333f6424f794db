// The Scene's construction, fixed state and state switches, read back from a real context.
#include "tests/win/scene_fixture.h"

#include <cmath>
#include <string>

#include "app/settings.h"
#include "app/window_procedure.h"
#include "resources/bitmap_font.h"
#include "tests/fixtures/scratch_folder.h"

namespace {

// Compares only as many values as expected holds, so actual must point to at least that many. The
// first parameter plays no part in the comparison: it is printed on failure to tell which state
// was wrong.
void ExpectFloats(GLenum which, std::vector<float> expected, const float* actual) {
    for (size_t k = 0; k < expected.size(); ++k) {
        EXPECT_FLOAT_EQ(actual[k], expected[k]) << "value " << which << " [" << k << "]";
    }
}

// Sixteen floats are room for a matrix, the largest state asked for here. GL writes as many values
// as the state has, and a shorter expected list checks just the first of them, as {1} does for the
// depth clear value.
void ExpectState(GLenum name, std::vector<float> expected) {
    float actual[16] = {};
    glGetFloatv(name, actual);
    ExpectFloats(name, expected, actual);
}

// Returned as a vector so that one EXPECT_EQ compares x, y, width and height together and prints
// them all on failure.
std::vector<int> Viewport() {
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    return {viewport[0], viewport[1], viewport[2], viewport[3]};
}

// Only for states of a single value: GL would write a second one past the variable.
// GL_POLYGON_MODE gives two, front and back, and is therefore read into arrays in the tests below.
GLint Integer(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

// The orthographic overlay over width x height, near -1, far 1.
std::vector<float> Ortho(float width, float height) {
    // Column by column, as GL returns it, with the translation in the last four. For 800 x 600 the
    // x scale is 2 / 800 = 0.0025, so x = 0 lands on -1 and x = 800 on 0.0025 * 800 - 1 = 1. The
    // origin is thus the bottom-left corner.
    return {2 / width, 0, 0, 0, 0, 2 / height, 0, 0, 0, 0, -1, 0, -1, -1, 0, 1};
}

const std::vector<float> identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Everything here is read before any frame is drawn, so it is the constructor's work alone or GL's
// default.
TEST_F(SceneTest, FixedStateOfANewScene) {
    MakeScene();
    EXPECT_TRUE(Enabled(GL_TEXTURE_2D));
    EXPECT_EQ(Integer(GL_SHADE_MODEL), GL_SMOOTH);
    ExpectState(GL_COLOR_CLEAR_VALUE, {0, 0, 0, 0});
    ExpectState(GL_DEPTH_CLEAR_VALUE, {1});
    EXPECT_TRUE(Enabled(GL_DEPTH_TEST));
    EXPECT_EQ(Integer(GL_DEPTH_FUNC), GL_LEQUAL);
    EXPECT_EQ(Integer(GL_PERSPECTIVE_CORRECTION_HINT), GL_NICEST);
    ExpectState(GL_LIGHT_MODEL_AMBIENT, {0.2f, 0.2f, 0.2f, 1});
    float light[4] = {};
    glGetLightfv(GL_LIGHT0, GL_DIFFUSE, light);
    ExpectFloats(GL_DIFFUSE, {1, 1, 1, 1}, light);
    glGetLightfv(GL_LIGHT0, GL_POSITION, light); // in eye space: given under the identity
    ExpectFloats(GL_POSITION, {0, 0, 10, 1}, light);
    glGetLightfv(GL_LIGHT0, GL_AMBIENT, light);
    ExpectFloats(GL_AMBIENT, {0, 0, 0, 1}, light);
    glGetLightfv(GL_LIGHT0, GL_SPECULAR, light);
    ExpectFloats(GL_SPECULAR, {1, 1, 1, 1}, light);
    EXPECT_TRUE(Enabled(GL_LIGHT0));
    // Lighting is off in GL although lightingOn is true below: the member holds the user's choice,
    // not the current GL state.
    EXPECT_FALSE(Enabled(GL_LIGHTING));
    float material[4] = {};
    glGetMaterialfv(GL_FRONT, GL_AMBIENT, material);
    ExpectFloats(GL_AMBIENT, {1, 1, 1, 1}, material);
    glGetMaterialfv(GL_FRONT, GL_DIFFUSE, material);
    ExpectFloats(GL_DIFFUSE, {1, 1, 1, 1}, material);
    glGetMaterialfv(GL_FRONT, GL_SPECULAR, material);
    ExpectFloats(GL_SPECULAR, {0.9f, 0.9f, 0.9f, 1}, material);
    glGetMaterialfv(GL_FRONT, GL_SHININESS, material);
    ExpectFloats(GL_SHININESS, {128}, material);
    ExpectState(GL_CURRENT_COLOR, {1, 1, 1, 1});
    EXPECT_FALSE(Enabled(GL_CULL_FACE));
    EXPECT_FALSE(Enabled(GL_BLEND));
    GLint polygonMode[2] = {};
    glGetIntegerv(GL_POLYGON_MODE, polygonMode);
    EXPECT_EQ(polygonMode[0], GL_FILL);
    EXPECT_EQ(polygonMode[1], GL_FILL);

    // The frame rate starts at an assumed 200 rather than 0, because the angles advance by a speed
    // divided by it; see AnglesAdvanceAndSurviveANewScene.
    EXPECT_EQ(scene->framesPerSecond, 200.0f);
    EXPECT_EQ(scene->fpsTime, 0.0f);
    EXPECT_EQ(scene->fpsFrames, 0.0f);
    EXPECT_EQ(scene->displayedFps, 0.0f);
    EXPECT_TRUE(scene->lightingOn);
    EXPECT_FALSE(scene->wireframeOn);
    EXPECT_EQ(scene->targetTexture, 0u);
    // True only once the name has been bound, so a name merely generated would not pass.
    EXPECT_TRUE(glIsTexture(scene->globeTexture));
    ASSERT_NE(scene->font, nullptr);
}

TEST_F(SceneTest, InitialViewportFromClientOrConfiguredSize) {
    // The window's client area is 800 x 600; the configured size differs from it.
    DisplaySettings.width = 640;
    DisplaySettings.height = 480;
    struct Case {
        bool fullscreen;
        std::vector<int> viewport;
    };
    // A window takes its viewport from the client area, 800 x 600, and fullscreen from the
    // settings, 640 x 480. The overlay projection spans the configured 640 x 480 in both cases, so
    // in a window it is stretched over the larger viewport.
    for (const Case& c : {Case{false, {0, 0, 800, 600}}, Case{true, {0, 0, 640, 480}}}) {
        DisplaySettings.fullscreen = c.fullscreen;
        MakeScene();
        EXPECT_EQ(Viewport(), c.viewport) << c.fullscreen;
        EXPECT_EQ(scene->viewportWidth, c.viewport[2]);
        EXPECT_EQ(scene->viewportHeight, c.viewport[3]);
        ExpectState(GL_PROJECTION_MATRIX, Ortho(640, 480));
        ExpectState(GL_MODELVIEW_MATRIX, identity);
        EXPECT_EQ(Integer(GL_MATRIX_MODE), GL_MODELVIEW);
        // Each case needs a scene built under its own fullscreen setting. The pointer is cleared
        // so that the fixture is not left holding a deleted scene.
        delete scene;
        scene = nullptr;
    }
}

// The members keep the height as it was given, 0, while GL receives 1.
TEST_F(SceneTest, ResizeToNoHeight) {
    MakeScene();
    scene->Resize(640, 0);
    EXPECT_EQ(scene->viewportWidth, 640);
    EXPECT_EQ(scene->viewportHeight, 0);
    EXPECT_EQ(Viewport(), (std::vector<int>{0, 0, 640, 1}));
    // The overlay still spans the configured size, so its top-right corner is the viewport's.
    ExpectState(GL_PROJECTION_MATRIX, Ortho(800, 600));
    ExpectState(GL_MODELVIEW_MATRIX, identity);

    // The perspective takes the height as 1: a finite aspect of 640.
    scene->BeginPerspective();
    float projection[16] = {};
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    const float focal = static_cast<float>(1 / HalfFieldTangent());
    // Element 5 is the focal length and element 0 the same divided by the aspect, here 640 / 1. A
    // height of 0 used as it stands would make the aspect a division by zero.
    EXPECT_FLOAT_EQ(projection[5], focal);
    EXPECT_FLOAT_EQ(projection[0], focal / 640);
    EXPECT_TRUE(Enabled(GL_DEPTH_TEST));
    ExpectState(GL_MODELVIEW_MATRIX, identity);
    EXPECT_EQ(Integer(GL_MATRIX_MODE), GL_MODELVIEW);
}

// The size 1000 x 500 gives an aspect of 2, which halves the x scale and leaves the y scale alone.
TEST_F(SceneTest, PerspectiveFollowsTheLastResize) {
    MakeScene();
    scene->Resize(1000, 500);
    scene->BeginPerspective();
    float projection[16] = {};
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    const double focal = 1 / HalfFieldTangent();
    // Widened from the float on purpose: 0.1f is not exactly the double 0.1, and the expected
    // depth terms start from the float's value.
    const double nearPlane = static_cast<double>(0.1f);
    EXPECT_FLOAT_EQ(projection[0], static_cast<float>(focal / 2));
    EXPECT_FLOAT_EQ(projection[5], static_cast<float>(focal));
    // With near 0.1 and far 100 this is 100.1 / -99.9, about -1.002, and the next one 20 / -99.9,
    // about -0.2002.
    EXPECT_FLOAT_EQ(projection[10], static_cast<float>((100 + nearPlane) / (nearPlane - 100)));
    EXPECT_FLOAT_EQ(projection[14], static_cast<float>(2 * 100 * nearPlane / (nearPlane - 100)));
    EXPECT_FLOAT_EQ(projection[11], -1.0f);
}

TEST_F(SceneTest, OverlayTurnsOffOnlyWhatTheTogglesTurnedOn) {
    MakeScene();
    struct Case {
        bool lightingOn, wireframeOn;
        bool lightingAfter;
        GLint modeAfter;
    };
    const Case cases[] = {
        {false, false, true, GL_LINE}, // left as they were
        {true, false, false, GL_LINE},
        {false, true, true, GL_FILL},
        {true, true, false, GL_FILL},
    };
    // Lighting and line mode are switched on in GL by hand before each case, whatever the members
    // say. Where a member is false its GL state must come through BeginOverlay unchanged, which an
    // unconditional reset would fail. The depth test has no such condition and goes off in all
    // four cases.
    for (const Case& c : cases) {
        glEnable(GL_LIGHTING);
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        glEnable(GL_DEPTH_TEST);
        scene->lightingOn = c.lightingOn;
        scene->wireframeOn = c.wireframeOn;
        scene->BeginOverlay();
        EXPECT_EQ(Enabled(GL_LIGHTING), c.lightingAfter);
        GLint polygonMode[2] = {};
        glGetIntegerv(GL_POLYGON_MODE, polygonMode);
        EXPECT_EQ(polygonMode[0], c.modeAfter);
        EXPECT_FALSE(Enabled(GL_DEPTH_TEST));
        ExpectState(GL_PROJECTION_MATRIX, Ortho(800, 600));
        ExpectState(GL_MODELVIEW_MATRIX, identity);
    }
}

TEST_F(SceneTest, StateThatAFrameLeaves) {
    MakeScene();
    // A resized window, the panel, wireframe and the preview all change state on the way.
    scene->Resize(400, 300);
    KeyTable[keyH] = 1;
    KeyTable[keyT] = 1;
    KeyTable[keyP] = 1;
    // The first frame consumes the P flag and turns wireframe on; the second starts with wireframe
    // already on. Both must end in the same state, so nothing may build up from frame to frame.
    for (int frame = 0; frame < 2; ++frame) {
        scene->DrawFrame();
        EXPECT_FALSE(Enabled(GL_LIGHTING));
        GLint polygonMode[2] = {};
        glGetIntegerv(GL_POLYGON_MODE, polygonMode);
        EXPECT_EQ(polygonMode[0], GL_FILL);
        EXPECT_EQ(polygonMode[1], GL_FILL);
        EXPECT_TRUE(Enabled(GL_DEPTH_TEST));
        EXPECT_FALSE(Enabled(GL_BLEND));
        EXPECT_TRUE(Enabled(GL_TEXTURE_2D));
        // The viewport ends at 800 x 600, not at the 400 x 300 of the resize, although the members
        // checked after the loop still hold 400 x 300.
        EXPECT_EQ(Viewport(), (std::vector<int>{0, 0, 800, 600}));
        ExpectState(GL_PROJECTION_MATRIX, Ortho(800, 600));
        ExpectState(GL_MODELVIEW_MATRIX, identity);
        EXPECT_EQ(Integer(GL_MATRIX_MODE), GL_MODELVIEW);
        ExpectState(GL_CURRENT_COLOR, {1, 1, 1, 1});
        // A depth of 1 is an empty stack: each matrix pushed during the frame has been popped.
        EXPECT_EQ(Integer(GL_PROJECTION_STACK_DEPTH), 1);
        EXPECT_EQ(Integer(GL_MODELVIEW_STACK_DEPTH), 1);
    }
    EXPECT_TRUE(scene->wireframeOn);
    // P acts once and its flag is cleared by the frame. H and T stay set, since the panel and the
    // preview show for as long as their flags are on.
    EXPECT_EQ(KeyTable[keyP], 0);
    EXPECT_EQ(KeyTable[keyH], 1);
    EXPECT_EQ(KeyTable[keyT], 1);
    EXPECT_EQ(scene->viewportWidth, 400);
    EXPECT_EQ(scene->viewportHeight, 300);
}

TEST_F(SceneTest, TheOnlyDisplayListsAreTheFontsAndTheHelpPanels) {
    MakeScene();
    // Every kind of frame a user can ask for, at the smallest, the first and the largest edge.
    struct Kind {
        bool help, english, preview, wireframe, lit;
    };
    // In order: a plain frame, the help panel in English and in the other language, the preview,
    // wireframe, and lighting off.
    const Kind kinds[] = {
        {false, true, false, false, true}, {true, true, false, false, true},
        {true, false, false, false, true}, {false, true, true, false, true},
        {false, true, false, true, true},  {false, true, false, false, false},
    };
    for (int size : {1, 256, 512}) {
        for (const Kind& kind : kinds) {
            KeyTable[keyH] = kind.help ? 1 : 0;
            KeyTable[keyT] = kind.preview ? 1 : 0;
            DisplaySettings.english = kind.english ? 1 : 0;
            // Set directly and not through KeyTable, because a key press toggles the member and
            // the result would depend on the kind before.
            scene->wireframeOn = kind.wireframe;
            scene->lightingOn = kind.lit;
            textureSize = size;
            // Drawn twice so that a list made anew in each frame would show up as well as one made
            // on first use.
            scene->DrawFrame();
            scene->DrawFrame();
        }
    }
    const GLuint font = scene->font->listBase;
    const GLuint* panel = scene->helpPanelLists;
    int fontLists = 0;
    int panelLists = 0;
    std::string others;
    // The font owns 256 consecutive names from listBase and the panel two names of its own. Any
    // other live name is collected as text, so that a failure prints which ones they are.
    for (GLuint name = 1; name <= 8192; ++name) {
        if (glIsList(name) != GL_TRUE) {
            continue;
        }
        if (name >= font && name < font + 256) {
            ++fontLists;
        } else if (name == panel[0] || name == panel[1]) {
            ++panelLists;
        } else {
            others += " " + std::to_string(name);
        }
    }
    EXPECT_EQ(fontLists, 256);
    EXPECT_EQ(panelLists, 2) << "one help panel list for each language";
    EXPECT_EQ(others, "") << "display lists beyond the font's and the help panel's";
}

// Lighting starts on and wireframe off, so the expected values follow from the number of presses.
TEST_F(SceneTest, SceneKeys) {
    MakeScene();
    const int english = DisplaySettings.english;
    KeyTable[keyL] = 1;
    scene->DrawFrame();
    EXPECT_FALSE(scene->lightingOn);
    EXPECT_EQ(KeyTable[keyL], 0);
    scene->DrawFrame(); // the flag was cleared: one press, one toggle
    EXPECT_FALSE(scene->lightingOn);

    // With Control held, L switches the language and leaves lighting alone. The frame clears the L
    // flag but not Control's, which stays down until it is released.
    KeyTable[keyL] = 1;
    KeyTable[VK_CONTROL] = 1;
    scene->DrawFrame();
    EXPECT_FALSE(scene->lightingOn);
    EXPECT_EQ(DisplaySettings.english, !english);
    EXPECT_EQ(KeyTable[keyL], 0);
    EXPECT_EQ(KeyTable[VK_CONTROL], 1);
    KeyTable[VK_CONTROL] = 0;

    KeyTable[keyP] = 1;
    scene->DrawFrame();
    EXPECT_TRUE(scene->wireframeOn);
    EXPECT_EQ(KeyTable[keyP], 0);
    // The flag has to be set again: the previous frame cleared it.
    KeyTable[keyP] = 1;
    scene->DrawFrame();
    EXPECT_FALSE(scene->wireframeOn);
}

TEST_F(SceneTest, AnglesAdvanceAndSurviveANewScene) {
    MakeScene();
    scene->DrawFrame();
    // The first step uses the starting rate of 200: 5 / 200 = 0.025 of tilt and 9 / 200 = 0.045 of
    // spin, counted from zero.
    EXPECT_EQ(tiltAngle, 5.0f / 200.0f);
    EXPECT_EQ(spinAngle, 9.0f / 200.0f);
    // The next frame's step follows the measured rate.
    const float fps = scene->framesPerSecond;
    // The rate was copied before this frame because drawing may measure a new one, while the step
    // uses the rate known when the frame begins.
    scene->DrawFrame();
    EXPECT_EQ(spinAngle, 9.0f / 200.0f + 9.0f / fps);

    const float spin = spinAngle;
    const float tilt = tiltAngle;
    // Angles, texture size and copy time live outside the Scene and must outlast it. The values
    // set here are arbitrary marks that a reset by the new scene would wipe out. The frame rate is
    // a member, so it starts again at 200.
    textureSize = 32;
    copyTime = 0.5f;
    delete scene;
    scene = nullptr;
    MakeScene();
    EXPECT_EQ(spinAngle, spin);
    EXPECT_EQ(tiltAngle, tilt);
    EXPECT_EQ(textureSize, 32);
    EXPECT_EQ(copyTime, 0.5f);
    EXPECT_EQ(scene->framesPerSecond, 200.0f);
}

// Runs the scene from a folder whose data/ lacks one file.
class SceneWithMissingFile : public SceneTest {
  protected:
    // Provides the one data file that is not missing. The folder must be entered before the Scene
    // is built, because the constructor looks for data/ relative to the current folder.
    void Without(const std::string& missing) {
        scratch.AddDataFiles({missing == "earth.bmp" ? "font.bmp" : "earth.bmp"});
        scratch.Enter();
        scene = new Scene();
    }
    ScratchFolder scratch;
};

// The globe is loaded first and its failure ends the construction: a single box, no font object,
// and depth test and light still at GL's default of off.
TEST_F(SceneWithMissingFile, NoGlobeMeansNoFontAndNoState) {
    Without("earth.bmp");
    EXPECT_EQ(sceneInitFailed, 1);
    ASSERT_EQ(messages.boxes().size(), 1u);
    EXPECT_EQ(messages.boxes()[0].caption, "data/earth.bmp");
    EXPECT_EQ(scene->font, nullptr);
    EXPECT_EQ(scene->globeTexture, 0u);
    EXPECT_FALSE(Enabled(GL_DEPTH_TEST));
    EXPECT_FALSE(Enabled(GL_LIGHT0));
}

// Here the globe is already loaded when the sheet fails. The font object exists without a texture,
// and the globe's texture stays alive until the Scene is deleted.
TEST_F(SceneWithMissingFile, NoSheetKeepsTheFontAndDeletesTheGlobeLater) {
    Without("font.bmp");
    EXPECT_EQ(sceneInitFailed, 1);
    ASSERT_EQ(messages.boxes().size(), 1u);
    EXPECT_EQ(messages.boxes()[0].caption, "data/font.bmp");
    ASSERT_NE(scene->font, nullptr);
    EXPECT_EQ(scene->font->sheetTexture, 0u);
    // Copied because the Scene that holds the name is deleted before the last check.
    const GLuint globe = scene->globeTexture;
    EXPECT_TRUE(glIsTexture(globe));
    // No fixed state was set.
    EXPECT_FALSE(Enabled(GL_DEPTH_TEST));
    EXPECT_FALSE(Enabled(GL_LIGHT0));
    EXPECT_FALSE(Enabled(GL_TEXTURE_2D));
    delete scene;
    scene = nullptr;
    EXPECT_FALSE(glIsTexture(globe));
}

} // namespace
