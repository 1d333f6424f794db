#include "scene/sphere.h"

#include "app/platform.h"
#include "scene/sphere_mesh.h"

static void BeginStrip(void*) {
    glBegin(GL_TRIANGLE_STRIP);
}

static void SendVertex(void*, const float normal[3], float s, float t, const float position[3]) {
    glNormal3fv(normal);
    glTexCoord2f(s, t);
    glVertex3fv(position);
}

static void EndStrip(void*) {
    glEnd();
}

void DrawSphere(float radius, int bandsPerHemisphere, int segments) {
    const SphereSink toGl = {BeginStrip, SendVertex, EndStrip, nullptr};
    EmitSphere(radius, bandsPerHemisphere, segments, toGl);
}
