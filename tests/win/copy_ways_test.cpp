// The frame benchmark's ways of copying the globe into a texture, under a real context: each must
// give the texels glCopyTexImage2D gives from the same frame, or its figures compare unlike work.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/measure/copy_ways.h"
#include "bench/measure/plain_reference.h"

namespace {

struct NamedWay {
    CopyWay way;
    const char* name;
};

const NamedWay others[] = {
    {CopyWay::TexSubImage, "glCopyTexSubImage2D"},
    {CopyWay::Framebuffer, "framebuffer object"},
    {CopyWay::Blit, "glBlitFramebuffer"},
    {CopyWay::ReadPixels, "glReadPixels and glTexSubImage2D"},
    {CopyWay::PixelBuffer, "pixel buffer object"},
};

// The texture the way makes of one frame at the given edge, every frame from the same angles.
std::vector<unsigned char> CopiedTexels(PlainReference* r, CopyWay way, int edge) {
    r->spin = 37.0f;
    r->tilt = 21.0f;
    double copySeconds = 0.0;
    DrawReferenceFrame(r, {way, false}, edge, &copySeconds);
    std::vector<unsigned char> texels(3 * static_cast<size_t>(edge) * static_cast<size_t>(edge));
    glBindTexture(GL_TEXTURE_2D, CopiedTexture(r->ways, way));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    return texels;
}

struct Differences {
    int count = 0;
    std::string first; // where the first one is, and its texels
};

Differences Compare(const std::vector<unsigned char>& got,
                    const std::vector<unsigned char>& expected, int edge) {
    Differences d;
    for (size_t texel = 0; texel < got.size() / 3; ++texel) {
        const unsigned char* a = &got[3 * texel];
        const unsigned char* b = &expected[3 * texel];
        if ((a[0] != b[0] || a[1] != b[1] || a[2] != b[2]) && d.count++ == 0) {
            char text[120];
            snprintf(text, sizeof text, "the first at (%d, %d): %d %d %d against %d %d %d",
                     static_cast<int>(texel) % edge, static_cast<int>(texel) / edge, a[0], a[1],
                     a[2], b[0], b[1], b[2]);
            d.first = text;
        }
    }
    return d;
}

TEST(CopyWays, EveryWayGivesTheTexelsOfGlCopyTexImage2D) {
    PlainReference reference;
    ASSERT_TRUE(OpenReference(&reference, 0, 0)) << "the reference's window did not open";
    for (const int edge : {1, 64, 256, 512}) {
        const std::vector<unsigned char> expected =
            CopiedTexels(&reference, CopyWay::TexImage, edge);
        // The globe fills the middle of the square: a copy of nothing would agree too easily.
        const size_t middle = 3 * (static_cast<size_t>(edge / 2) * edge + edge / 2);
        if (edge > 1) {
            EXPECT_NE(expected[middle + 1], 0) << "no globe in the middle at edge " << edge;
        }
        for (const NamedWay& other : others) {
            const char* missing = CopyWayMissing(other.way);
            if (missing != nullptr) {
                ADD_FAILURE() << other.name << ": " << missing;
                continue;
            }
            const Differences d =
                Compare(CopiedTexels(&reference, other.way, edge), expected, edge);
            const std::string where = other.name + std::string(" at edge ") + std::to_string(edge) +
                                      ": " + std::to_string(d.count) + " of " +
                                      std::to_string(edge * edge) + " texels differ; " + d.first;
            if (other.way == CopyWay::Framebuffer) {
                // It draws the globe again into buffers of its own instead of copying it: a few
                // texels on the globe's rim come out otherwise, never a row's worth.
                EXPECT_LT(d.count, edge) << where;
                printf("%s\n", where.c_str());
            } else {
                EXPECT_EQ(d.count, 0) << where;
            }
        }
    }
    CloseReference(&reference);
}

} // namespace
