/*
 * Records the sphere's vertices through EmitSphere's callbacks and replays them to GL, so the
 * trigonometry runs only when the arguments change. The vertices lie in one flat run and
 * stripLengths tells where each strip ends, so the two must be cleared and filled together. One
 * cache serves all callers: alternating between two sizes recomputes the mesh on each change.
 */
#include "scene/sphere.h"

#include <vector>

#include "common/platform.h"
#include "scene/sphere_mesh.h"

namespace {

// The mesh of the last arguments: the same on every frame, so computed once and replayed.
struct SphereCache {
    bool filled = false;
    float radius = 0.0f;
    int bandsPerHemisphere = 0;
    int segments = 0;
    std::vector<float> vertices;   // normal, s, t, position: 8 floats a vertex
    std::vector<int> stripLengths; // vertices per strip, in drawing order
};

SphereCache cache;

void BeginStrip(void* context) {
    static_cast<SphereCache*>(context)->stripLengths.push_back(0);
}

// Appends 3 + 2 + 3 floats, the layout behind the replay's offsets 0, 3 and 5.
void KeepVertex(void* context, const float normal[3], float s, float t, const float position[3]) {
    SphereCache& to = *static_cast<SphereCache*>(context);
    to.vertices.insert(to.vertices.end(), normal, normal + 3);
    to.vertices.push_back(s);
    to.vertices.push_back(t);
    to.vertices.insert(to.vertices.end(), position, position + 3);
    // Needs the entry that BeginStrip pushed.
    ++to.stripLengths.back();
}

void EndStrip(void*) {}

} // namespace

void DrawSphere(float radius, int bandsPerHemisphere, int segments) {
    if (!cache.filled || cache.radius != radius || cache.bandsPerHemisphere != bandsPerHemisphere ||
        cache.segments != segments) {
        cache.vertices.clear();
        cache.stripLengths.clear();
        const SphereSink keep = {BeginStrip, KeepVertex, EndStrip, &cache};
        EmitSphere(radius, bandsPerHemisphere, segments, keep);
        cache.filled = true;
        cache.radius = radius;
        cache.bandsPerHemisphere = bandsPerHemisphere;
        cache.segments = segments;
    }
    // Runs on across strips: after a first strip of 66 vertices, the second starts at float 528.
    const float* vertex = cache.vertices.data();
    for (const int length : cache.stripLengths) {
        glBegin(GL_TRIANGLE_STRIP);
        for (int i = 0; i < length; ++i, vertex += 8) {
            glNormal3fv(vertex);
            glTexCoord2f(vertex[3], vertex[4]);
            glVertex3fv(vertex + 5);
        }
        glEnd();
    }
}
