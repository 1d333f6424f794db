/*
 * Draws the same frame twice, through CopyWay::TexImage and through the way under test, reads both
 * textures back and compares them texel by texel. CheckWayTexels drives the other functions and
 * gives the first ground for refusal it meets: a recorded failure, a GL error, then too many
 * differing texels. The reference's context must be current throughout.
 */
#include "bench/measure/way_checks.h"

#include <cstdio>

std::vector<unsigned char> CopiedTexels(PlainReference* r, CopyWay way, int edge) {
    // Fixed angles make the frames of separate calls comparable; the reference keeps them
    // afterwards.
    r->spin = 37.0f;
    r->tilt = 21.0f;
    double copySeconds = 0.0;
    DrawReferenceFrame(r, {way, false}, edge, &copySeconds);
    std::vector<unsigned char> texels(3 * static_cast<size_t>(edge) * static_cast<size_t>(edge));
    glBindTexture(GL_TEXTURE_2D, CopiedTexture(r->ways, way));
    // Rows are packed without padding: at the default alignment of 4, an edge of 150 would stretch
    // each 450-byte row to 452 and overrun the vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    return texels;
}

TexelDifferences CompareTexels(const std::vector<unsigned char>& got,
                               const std::vector<unsigned char>& expected, int edge) {
    TexelDifferences d;
    for (size_t texel = 0; texel < got.size() / 3 && texel < expected.size() / 3; ++texel) {
        const unsigned char* a = &got[3 * texel];
        const unsigned char* b = &expected[3 * texel];
        // The count rises only for a differing texel, and its old value of 0 picks out the first
        // for the text. At edge 256, texel 515 is named (3 2).
        if ((a[0] != b[0] || a[1] != b[1] || a[2] != b[2]) && d.count++ == 0) {
            char text[120];
            snprintf(text, sizeof text, "the first at (%d %d): %d %d %d against %d %d %d",
                     static_cast<int>(texel) % edge, static_cast<int>(texel) / edge, a[0], a[1],
                     a[2], b[0], b[1], b[2]);
            d.first = text;
        }
    }
    return d;
}

int AllowedDifferences(CopyWay way, int edge) {
    return way == CopyWay::Framebuffer ? edge - 1 : 0;
}

std::string CheckWayTexels(PlainReference* r, CopyWay way, int edge) {
    GlErrors(); // what came before is no error of the way's
    const std::vector<unsigned char> expected = CopiedTexels(r, CopyWay::TexImage, edge);
    const std::vector<unsigned char> got = CopiedTexels(r, way, edge);
    const std::string& failure = r->ways.failure[static_cast<int>(way)];
    if (!failure.empty()) {
        return failure;
    }
    const std::string errors = GlErrors();
    if (!errors.empty()) {
        return errors + " after its frame at edge " + std::to_string(edge);
    }
    const TexelDifferences d = CompareTexels(got, expected, edge);
    if (d.count > AllowedDifferences(way, edge)) {
        return std::to_string(d.count) + " of its " + std::to_string(edge * edge) +
               " texels at edge " + std::to_string(edge) + " differ from glCopyTexImage2D's; " +
               d.first;
    }
    return std::string();
}
