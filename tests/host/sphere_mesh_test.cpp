/*
 * Checks EmitSphere by catching its callbacks in memory, so no GL context is needed. Emit passes
 * the Recorder functions and a context pointer to EmitSphere and returns the captured strips. The
 * tests index them as strip band + bands and vertex 2 * step + edge, where edge 0 is the lower
 * latitude and edge 1 the upper. Fixed worked values and positions recomputed from latitude and
 * longitude check the geometry, and further tests cover winding, degenerate arguments and
 * NormalizeVector on its own.
 */
#include "scene/sphere_mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

const double pi = 3.14159265358979323846;

// Recorder::Add fills this by position in a braced list, so the member order must stay normal, s,
// t, position.
struct Vertex {
    float normal[3];
    float s, t;
    float position[3];
};

// Keeps what EmitSphere sends, strip by strip, as DrawSphere would send it to GL.
struct Recorder {
    std::vector<std::vector<Vertex>> strips;
    int open = 0; // strips begun and not yet ended

    static void Begin(void* context) {
        // The callbacks are plain functions without a this pointer, so the recorder travels
        // through the context argument.
        Recorder& self = *static_cast<Recorder*>(context);
        ++self.open;
        self.strips.emplace_back();
    }
    static void Add(void* context, const float normal[3], float s, float t,
                    const float position[3]) {
        Recorder& self = *static_cast<Recorder*>(context);
        // Exactly 1 catches both a vertex sent before any Begin and a Begin nested inside a strip
        // that has not ended.
        EXPECT_EQ(self.open, 1) << "a vertex outside a strip";
        // The components are copied out one by one, so the record does not depend on the emitter's
        // arrays after the call returns.
        self.strips.back().push_back(
            {{normal[0], normal[1], normal[2]}, s, t, {position[0], position[1], position[2]}});
    }
    static void End(void* context) { --static_cast<Recorder*>(context)->open; }
};

Recorder Emit(float radius, int bands, int segments) {
    Recorder recorder;
    EmitSphere(radius, bands, segments, {Recorder::Begin, Recorder::Add, Recorder::End, &recorder});
    // A missing End would leave this at 1 or more, and an extra End would make it negative.
    EXPECT_EQ(recorder.open, 0);
    return recorder;
}

// Five significant digits, as the worked values are given.
void ExpectFiveDigits(const float actual[3], const double expected[3]) {
    for (int k = 0; k < 3; ++k) {
        // A relative bound around zero would have no width, so a zero component is compared
        // exactly; -0.0f also passes.
        if (expected[k] == 0) {
            EXPECT_EQ(actual[k], 0.0f) << "component " << k;
        } else {
            // The bound scales with the value: 9.8769 may differ by about 0.00049, but 0.048341 by
            // only about 0.0000024.
            EXPECT_NEAR(actual[k], expected[k], std::fabs(expected[k]) * 5e-5) << "component " << k;
        }
    }
}

TEST(SphereMesh, WorkedValuesOfTheGlobe) {
    struct Worked {
        int band, step;
        bool upper;
        double position[3], normal[3];
        float s, t;
    };
    const Worked table[] = {
        {-10, 0, false, {0, -10, 0.00000012168}, {0, -1, 0.000000012168}, 0, 0},
        {-10, 0, true, {0, -9.8769, 1.5643}, {0, -0.98769, 0.15643}, 0, 0.05f},
        {-10, 1, true, {0.48341, -9.8769, 1.4878}, {0.048341, -0.98769, 0.14878}, 0.05f, 0.05f},
        {0, 0, false, {0, 0, 10}, {0, 0, 1}, 0, 0.5f},
        {0, 0, true, {0, 1.5643, 9.8769}, {0, 0.15643, 0.98769}, 0, 0.55f},
        {0, 1, false, {3.0902, 0, 9.5106}, {0.30902, 0, 0.95106}, 0.05f, 0.5f},
        {0, 1, true, {3.0521, 1.5643, 9.3935}, {0.30521, 0.15643, 0.93935}, 0.05f, 0.55f},
    };
    const Recorder globe = Emit(10.0f, 10, 20);
    // Ten bands on each side of the equator make 20 strips, and 21 longitudes (0 to 20, both ends
    // included) times two edges make 42 vertices in a strip.
    ASSERT_EQ(globe.strips.size(), 20u);
    for (const std::vector<Vertex>& strip : globe.strips) {
        EXPECT_EQ(strip.size(), 42u);
    }
    for (const Worked& w : table) {
        SCOPED_TRACE(testing::Message()
                     << "band " << w.band << " step " << w.step << (w.upper ? " B" : " A"));
        // Band -10, step 1, edge B is strip 0, vertex 3; band 0, step 0, edge A is strip 10,
        // vertex 0.
        const Vertex& v = globe.strips[w.band + 10][2 * w.step + (w.upper ? 1 : 0)];
        ExpectFiveDigits(v.position, w.position);
        ExpectFiveDigits(v.normal, w.normal);
        EXPECT_FLOAT_EQ(v.s, w.s);
        EXPECT_FLOAT_EQ(v.t, w.t);
    }
    // The closing vertex of the equator sits off the start by the single-precision factor:
    // 10 sin(360 x 0.017453292f) = -4.8672e-7.
    const Vertex& closing = globe.strips[10][40];
    // Index 40 is step 20 on the lower edge of band 0, which is latitude 0. The bound is tight
    // enough to tell the rounded degree factor from an exact 2 pi, whose sine would be far closer
    // to zero.
    EXPECT_NEAR(closing.position[0], -4.8672e-7, 0.0005e-7);
    EXPECT_FLOAT_EQ(closing.position[2], 10.0f);
}

TEST(SphereMesh, EveryVertexLiesOnTheSphereInStripOrder) {
    const float radius = 10.0f;
    const int bands = 10;
    const int segments = 20;
    const Recorder globe = Emit(radius, bands, segments);
    for (int strip = 0; strip < 2 * bands; ++strip) {
        const std::vector<Vertex>& vertices = globe.strips[strip];
        // With 10 bands a strip is 9 degrees high: strip 0 runs from -90 to -81 degrees, strip 10
        // from 0 to 9 and strip 19 from 81 to 90.
        const double lower = (strip - bands) * 90.0 / bands * pi / 180;
        const double upper = (strip - bands + 1) * 90.0 / bands * pi / 180;
        for (int j = 0; j <= segments; ++j) {
            for (int upperEdge = 0; upperEdge < 2; ++upperEdge) {
                const Vertex& v = vertices[2 * j + upperEdge];
                const double latitude = upperEdge ? upper : lower;
                const double longitude = j * 2 * pi / segments;
                // Longitude 0 points along +z and grows towards +x, and y is the height, so the
                // poles lie on the y axis.
                const double expected[3] = {radius * std::cos(latitude) * std::sin(longitude),
                                            radius * std::sin(latitude),
                                            radius * std::cos(latitude) * std::cos(longitude)};
                double length = 0;
                for (int k = 0; k < 3; ++k) {
                    EXPECT_NEAR(v.position[k], expected[k], 2e-5);
                    // Dividing the expected position by the radius gives the expected normal,
                    // because the sphere is centred on the origin.
                    EXPECT_NEAR(v.normal[k], expected[k] / radius, 2e-6);
                    length += static_cast<double>(v.normal[k]) * v.normal[k];
                }
                EXPECT_NEAR(length, 1.0, 1e-6);
                EXPECT_FLOAT_EQ(v.s, static_cast<float>(j) / segments);
                // Both edges share one formula, so the upper edge of strip 9 and the lower edge of
                // strip 10 both get t = 10 / 20 = 0.5 and the texture meets without a seam.
                EXPECT_FLOAT_EQ(v.t, static_cast<float>(strip + upperEdge) / (2 * bands));
            }
        }
        // The strip closes on its first pair: same place, s from 0 to 1.
        for (int k = 0; k < 3; ++k) {
            // The positions agree only within a tolerance, since the last longitude is computed
            // from its own angle and not copied from the first pair. The s values below are exact.
            EXPECT_NEAR(vertices[0].position[k], vertices[2 * segments].position[k], 1e-5);
            EXPECT_NEAR(vertices[1].position[k], vertices[2 * segments + 1].position[k], 1e-5);
        }
        EXPECT_EQ(vertices[0].s, 0.0f);
        EXPECT_EQ(vertices[2 * segments].s, 1.0f);
    }
}

TEST(SphereMesh, TrianglesRunClockwiseSeenFromOutside) {
    const Recorder globe = Emit(10.0f, 10, 20);
    // A band away from the poles, where no triangle is degenerate.
    const std::vector<Vertex>& strip = globe.strips[12];
    // A strip of n vertices holds n - 2 triangles. Adding 2 on the left, rather than subtracting
    // it from the unsigned size, keeps the test right for a strip shorter than two.
    for (size_t k = 0; k + 2 < strip.size(); ++k) {
        const float* p0 = strip[k].position;
        const float* p1 = strip[k + 1].position;
        const float* p2 = strip[k + 2].position;
        double a[3], b[3];
        for (int c = 0; c < 3; ++c) {
            a[c] = p1[c] - p0[c];
            b[c] = p2[c] - p0[c];
        }
        double cross[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2],
                           a[0] * b[1] - a[1] * b[0]};
        // GL alternates the winding of every second triangle of a strip.
        if (k % 2 == 1) {
            for (double& c : cross) {
                c = -c;
            }
        }
        // For a sphere about the origin p0 itself points outward, so a negative dot product means
        // the corners run clockwise for a viewer outside.
        const double outward = cross[0] * p0[0] + cross[1] * p0[1] + cross[2] * p0[2];
        EXPECT_LT(outward, 0) << "triangle " << k;
    }
}

TEST(SphereMesh, SmallestSphereHasTwoStripsOfFour) {
    const Recorder sphere = Emit(1.0f, 1, 1);
    ASSERT_EQ(sphere.strips.size(), 2u);
    // One band per hemisphere spans 90 degrees, so the edges lie at the south pole, the equator
    // and the north pole.
    const double heights[2][2] = {{-1, 0}, {0, 1}};
    for (int strip = 0; strip < 2; ++strip) {
        ASSERT_EQ(sphere.strips[strip].size(), 4u);
        for (int k = 0; k < 4; ++k) {
            const Vertex& v = sphere.strips[strip][k];
            EXPECT_NEAR(v.position[1], heights[strip][k % 2], 1e-6);
            // One segment has just the longitudes 0 and 360 degrees: vertices 0 and 1 form the
            // first pair, 2 and 3 the closing one.
            EXPECT_EQ(v.s, k < 2 ? 0.0f : 1.0f);
            EXPECT_FLOAT_EQ(v.t, (strip + k % 2) * 0.5f);
        }
    }
}

TEST(SphereMesh, NoBandsDrawsNothing) {
    for (int bands : {0, -1, -10}) {
        const Recorder nothing = Emit(10.0f, bands, 20);
        EXPECT_TRUE(nothing.strips.empty()) << bands;
    }
}

TEST(SphereMesh, NoSegmentsLeavesTheLongitudeZeroPairs) {
    for (int segments : {0, -1, -20}) {
        const Recorder thin = Emit(10.0f, 3, segments);
        // Strips depend on bands alone, so 3 bands still give 6, each holding the pair at
        // longitude 0.
        ASSERT_EQ(thin.strips.size(), 6u) << segments;
        for (const std::vector<Vertex>& strip : thin.strips) {
            ASSERT_EQ(strip.size(), 2u);
            for (const Vertex& v : strip) {
                // A plain 0 / 0 for s would be NaN, which fails this comparison.
                EXPECT_EQ(v.s, 0.0f);
                EXPECT_EQ(v.position[0], 0.0f);
            }
        }
    }
}

TEST(SphereMesh, ZeroRadiusGivesZeroPositionsAndNormals) {
    const Recorder point = Emit(0.0f, 2, 4);
    ASSERT_EQ(point.strips.size(), 4u);
    for (const std::vector<Vertex>& strip : point.strips) {
        ASSERT_EQ(strip.size(), 10u);
        for (const Vertex& v : strip) {
            for (int k = 0; k < 3; ++k) {
                EXPECT_EQ(v.position[k], 0.0f);
                // Dividing by a zero length would give NaN here; the normal has to stay zero
                // instead.
                EXPECT_EQ(v.normal[k], 0.0f);
            }
        }
    }
}

TEST(NormalizeVector, ScalesToUnitLengthOrZero) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float in[3];
        float out[3];
    };
    // The 1e30 and 1e-30 rows guard against squaring in float: 1e60 would overflow to infinity and
    // 1e-60 would vanish to zero. The NaN row expects the whole vector cleared, not just the bad
    // component.
    const Case cases[] = {
        {{3, 0, 4}, {0.6f, 0, 0.8f}},
        {{0, 0, 0}, {0, 0, 0}},
        {{0, -2, 0}, {0, -1, 0}},
        {{1e30f, 1e30f, 0}, {0.70710677f, 0.70710677f, 0}}, // the length is taken in double
        {{1e-30f, 0, 0}, {1, 0, 0}},
        {{nan, 1, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        float v[3] = {c.in[0], c.in[1], c.in[2]};
        NormalizeVector(v);
        for (int k = 0; k < 3; ++k) {
            EXPECT_FLOAT_EQ(v[k], c.out[k]) << c.in[0] << " " << c.in[1] << " " << c.in[2];
        }
    }
}

} // namespace
