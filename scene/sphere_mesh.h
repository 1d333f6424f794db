// The globe's mesh: latitude bands of triangle strips with unit normals and texture
// coordinates, computed afresh on every call and handed to a sink one vertex at a time.
#pragma once

// Receives the mesh in drawing order; context is passed back to every call.
struct SphereSink {
    void (*beginStrip)(void* context);
    // normal, then texture coordinate (s, t), then position: the order they go to GL.
    void (*vertex)(void* context, const float normal[3], float s, float t, const float position[3]);
    void (*endStrip)(void* context);
    void* context;
};

// Degrees to radians: pi / 180 rounded to single precision.
constexpr float degreesToRadians = 0.017453292f;

// Scales (x, y, z) to unit length in place; a zero or NaN length gives (0, 0, 0).
void NormalizeVector(float vector[3]);

// A sphere of radius centred on the origin, y its axis, 2 * bandsPerHemisphere strips from the
// bottom pole up, each of 2 * (segments + 1) vertices A0, B0, A1, B1, ...
void EmitSphere(float radius, int bandsPerHemisphere, int segments, const SphereSink& sink);
