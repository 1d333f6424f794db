// The frame benchmark's ways of copying the globe into a texture, under a real context: each must
// give the texels glCopyTexImage2D gives from the same frame, or its figures compare unlike work;
// a way made to fail must be caught; and the card's clock must time every copy.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/measure/card_clock.h"
#include "bench/measure/copy_ways.h"
#include "bench/measure/plain_reference.h"
#include "bench/measure/way_checks.h"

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
            const TexelDifferences d =
                CompareTexels(CopiedTexels(&reference, other.way, edge), expected, edge);
            const std::string where = other.name + std::string(" at edge ") + std::to_string(edge) +
                                      ": " + std::to_string(d.count) + " of " +
                                      std::to_string(edge * edge) + " texels differ; " + d.first;
            EXPECT_LE(d.count, AllowedDifferences(other.way, edge)) << where;
            if (other.way == CopyWay::Framebuffer) {
                printf("%s\n", where.c_str());
            }
            // The check the benchmark runs on the user's card says the same.
            EXPECT_EQ(CheckWayTexels(&reference, other.way, edge), "") << where;
        }
    }
    CloseReference(&reference);
}

// The test's break of each way is caught by the check the benchmark runs before timing it.
TEST(CopyWays, AWayMadeToFailIsCaughtWithItsReason) {
    const struct {
        CopyWay way;
        const char* reason;
    } cases[] = {
        {CopyWay::Framebuffer,
         "its framebuffer is incomplete at edge 64 (GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT)"},
        {CopyWay::PixelBuffer, "GL_INVALID_ENUM after its first frame at edge 64"},
        {CopyWay::Blit, "GL_INVALID_ENUM after its first frame at edge 64"},
    };
    for (const auto& c : cases) {
        PlainReference reference;
        ASSERT_TRUE(OpenReference(&reference, 0, 0)) << "the reference's window did not open";
        brokenCopyWay = static_cast<int>(c.way);
        EXPECT_EQ(CheckWayTexels(&reference, c.way, 64), c.reason) << "way " << int(c.way);
        brokenCopyWay = copyWayCount;
        CloseReference(&reference);
    }
}

// Every way's copy has a time on the card's clock, read a frame later, and a 512 x 512 square
// takes the card longer than a single texel. The copies are timed alone (glFinish before), and
// the shortest of each edge's frames compared: what else the card's clock counts only adds.
TEST(CardClock, TimesEveryCopyingWay) {
    PlainReference reference;
    ASSERT_TRUE(OpenReference(&reference, 0, 0)) << "the reference's window did not open";
    ASSERT_EQ(CardClockMissing(), nullptr) << "Mesa here has timer queries";
    const NamedWay copying[] = {{CopyWay::TexImage, "glCopyTexImage2D"},
                                {CopyWay::TexSubImage, "glCopyTexSubImage2D"},
                                {CopyWay::Blit, "glBlitFramebuffer"},
                                {CopyWay::ReadPixels, "glReadPixels"},
                                {CopyWay::PixelBuffer, "pixel buffer object"}};
    constexpr int frames = 15;
    for (const NamedWay& way : copying) {
        double shortestMs[2] = {};
        for (const int edge : {1, 512}) {
            std::vector<double> times;
            reference.cardTimes = &times;
            for (int i = 0; i < frames; ++i) {
                double copySeconds = 0.0;
                DrawReferenceFrame(&reference, {way.way, true}, edge, &copySeconds);
            }
            reference.cardTimes = nullptr;
            EXPECT_LT(times.size(), static_cast<size_t>(frames))
                << way.name << ": read before the card could have finished the last copy";
            CollectCardTimes(&reference.clock, true);
            ASSERT_EQ(times.size(), static_cast<size_t>(frames)) << way.name << " at edge " << edge;
            for (const double ms : times) {
                EXPECT_GT(ms, 0.0) << way.name << " at edge " << edge;
            }
            shortestMs[edge == 1 ? 0 : 1] = *std::min_element(times.begin(), times.end());
        }
        printf("%s on the card: at least %.3f ms at edge 1, %.3f ms at edge 512\n", way.name,
               shortestMs[0], shortestMs[1]);
        EXPECT_GT(shortestMs[1], shortestMs[0])
            << way.name << ": at least " << shortestMs[1] << " ms at edge 512, " << shortestMs[0]
            << " ms at edge 1";
    }
    CloseReference(&reference);
}

} // namespace
