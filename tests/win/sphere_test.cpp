// The globe as GL draws it: DrawSphere keeps its mesh between calls and must still draw what
// the mesh generator sends, for whatever arguments it is given.
#include <gtest/gtest.h>

#include "scene/sphere.h"
#include "scene/sphere_mesh.h"
#include "tests/win/gl_call_recorder.h"
#include "tests/win/gl_context.h"

namespace {

constexpr int side = 160;

void StripToGl(void*) {
    glBegin(GL_TRIANGLE_STRIP);
}

void VertexToGl(void*, const float normal[3], float s, float t, const float position[3]) {
    glNormal3fv(normal);
    glTexCoord2f(s, t);
    glVertex3fv(position);
}

void EndToGl(void*) {
    glEnd();
}

// The lines of a sphere drawn by draw, on black, read back.
template <typename Draw> std::vector<unsigned char> Outline(const GlContext& context, Draw draw) {
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    draw();
    return context.Pixels(0, 0, side, side);
}

TEST(Sphere, EveryCallDrawsTheMeshOfItsOwnArguments) {
    GlContext context;
    ASSERT_TRUE(context.ok());
    glViewport(0, 0, side, side);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-12, 12, -12, 12, -20, 20);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotatef(30.0f, 1.0f, 0.0f, 0.0f);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    // Lit and textured, so that normals and texture coordinates show in the colours too.
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    const unsigned char texels[4][2][3] = {{{255, 0, 0}, {0, 255, 0}},
                                           {{0, 0, 255}, {255, 255, 0}},
                                           {{255, 0, 255}, {0, 255, 255}},
                                           {{255, 255, 255}, {128, 64, 0}}};
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 2, 4, 0, GL_RGB, GL_UNSIGNED_BYTE, texels);
    glEnable(GL_TEXTURE_2D);
    struct Case {
        float radius;
        int bands;
        int segments;
    };
    // The same arguments twice in a row, then each argument changed on its own.
    const Case cases[] = {{10, 10, 20}, {10, 10, 20}, {6, 10, 20},
                          {6, 4, 20},   {6, 4, 7},    {10, 10, 20}};
    std::vector<unsigned char> previous;
    const Case* last = nullptr;
    for (const Case& c : cases) {
        const std::vector<unsigned char> drawn =
            Outline(context, [&] { DrawSphere(c.radius, c.bands, c.segments); });
        const SphereSink toGl = {StripToGl, VertexToGl, EndToGl, nullptr};
        const std::vector<unsigned char> expected =
            Outline(context, [&] { EmitSphere(c.radius, c.bands, c.segments, toGl); });
        EXPECT_EQ(drawn, expected) << "DrawSphere(" << c.radius << ", " << c.bands << ", "
                                   << c.segments << ") differs from the mesh it is given";
        if (last != nullptr &&
            (last->radius != c.radius || last->bands != c.bands || last->segments != c.segments)) {
            EXPECT_NE(expected, previous) << "the cases must draw unlike outlines";
        }
        previous = expected;
        last = &c;
    }
}

// Sent in immediate mode on every call, from the kept mesh too: a glBegin(GL_TRIANGLE_STRIP) and
// glEnd a strip, the mesh's normal, texture coordinate and position a vertex, and no vertex
// array or display list.
TEST(Sphere, EveryCallSendsTheMeshInImmediateMode) {
    GlContext context;
    ASSERT_TRUE(context.ok());
    const std::vector<GlCall> expected = ImmediateSphereCalls(10, 10, 20);
    ASSERT_EQ(expected.size(), 2 * 10 * (2 + 3 * 2 * (20 + 1))) << "20 strips of 42 vertices";
    DrawSphere(6, 4, 7); // so that the first call below computes its mesh and the next keeps it
    for (const char* call : {"computing the mesh", "keeping the mesh"}) {
        GlCallRecorder recorder;
        DrawSphere(10, 10, 20);
        EXPECT_TRUE(SameCalls(recorder.calls(), expected)) << "DrawSphere " << call;
    }
}

} // namespace
