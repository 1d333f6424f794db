/*
 * Computes a latitude-longitude sphere and passes it to the sink's callbacks without storing it.
 * EmitSphere walks the bands from the bottom pole to the top and, within a band, the longitudes,
 * sending a lower and then an upper vertex at each; this zigzag is what a triangle strip needs.
 * EmitVertex can derive the normal from the position alone because the centre is the origin.
 */
#include "scene/sphere_mesh.h"

#include <cmath>

void NormalizeVector(float vector[3]) {
    const double x = vector[0];
    const double y = vector[1];
    const double z = vector[2];
    const double length = std::sqrt(x * x + y * y + z * z);
    // A NaN length fails both comparisons and so joins length 0 in the other branch, where nothing
    // is divided.
    if (length < 0 || length > 0) {
        vector[0] = static_cast<float>(x / length);
        vector[1] = static_cast<float>(y / length);
        vector[2] = static_cast<float>(z / length);
    } else {
        vector[0] = 0;
        vector[1] = 0;
        vector[2] = 0;
    }
}

// The normal is a normalised copy of the position.
static void EmitVertex(const SphereSink& sink, const float position[3], float s, float t) {
    float normal[3] = {position[0], position[1], position[2]};
    NormalizeVector(normal);
    sink.vertex(sink.context, normal, s, t, position);
}

void EmitSphere(float radius, int bandsPerHemisphere, int segments, const SphereSink& sink) {
    // Leaves before the division below; the sink then gets no call.
    if (bandsPerHemisphere <= 0) {
        return;
    }
    const double bandStep = 1.0 / bandsPerHemisphere;
    const double segmentStep = segments >= 1 ? 1.0 / segments : 0.0;
    const double bandHeight = bandStep * 90.0;
    // With no segments each strip still holds its longitude-0 pair.
    const int lastStep = segments >= 1 ? segments : 0;
    for (int i = -bandsPerHemisphere; i < bandsPerHemisphere; ++i) {
        // With 2 bands per hemisphere, i = -2 spans -90 to -45 degrees and t from 0 to 0.25.
        const double lowerDegrees = i * bandStep * 90.0;
        const double upperDegrees = lowerDegrees + bandHeight;
        const float lowerT = static_cast<float>((i + bandsPerHemisphere) * bandStep * 0.5);
        const float upperT = static_cast<float>((i + bandsPerHemisphere + 1) * bandStep * 0.5);
        const double lower = lowerDegrees * degreesToRadians;
        const double upper = upperDegrees * degreesToRadians;
        const double lowerRing = radius * std::cos(lower);
        const double upperRing = radius * std::cos(upper);
        const float lowerHeight = static_cast<float>(radius * std::sin(lower));
        const float upperHeight = static_cast<float>(radius * std::sin(upper));
        sink.beginStrip(sink.context);
        // The inclusive bound repeats the first longitude at 360 degrees, so the closing pair has
        // s = 1 instead of 0 and the texture does not run backwards across the seam.
        for (int j = 0; j <= lastStep; ++j) {
            const float s = static_cast<float>(j * segmentStep);
            const float longitude = static_cast<float>(j * segmentStep * 360.0);
            const double radians = static_cast<double>(longitude) * degreesToRadians;
            const double sine = std::sin(radians);
            const double cosine = std::cos(radians);
            // Sine goes to x and cosine to z, so longitude 0 lies on the positive z axis.
            const float a[3] = {static_cast<float>(sine * lowerRing), lowerHeight,
                                static_cast<float>(cosine * lowerRing)};
            const float b[3] = {static_cast<float>(sine * upperRing), upperHeight,
                                static_cast<float>(cosine * upperRing)};
            EmitVertex(sink, a, s, lowerT);
            EmitVertex(sink, b, s, upperT);
        }
        sink.endStrip(sink.context);
    }
}
