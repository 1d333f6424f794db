// Each way of copying checked on the context it is to be timed on: after a frame, the texture
// it made must hold the texels glCopyTexImage2D makes of the same frame, or its figures would
// compare unlike work.
#pragma once

#include <string>
#include <vector>

#include "bench/measure/plain_reference.h"

// The texels (red, green, blue, rows bottom-up) of the texture the way makes of one frame at
// the given edge, every such frame drawn from the same angles.
std::vector<unsigned char> CopiedTexels(PlainReference* reference, CopyWay way, int edge);

struct TexelDifferences {
    int count = 0;
    std::string first; // where the first one is, and its texels
};
TexelDifferences CompareTexels(const std::vector<unsigned char>& got,
                               const std::vector<unsigned char>& expected, int edge);

// How many texels may differ from glCopyTexImage2D's: none, but the framebuffer way draws the
// globe again into buffers of its own instead of copying it, so a few texels on the globe's rim
// come out otherwise, never a row's worth.
int AllowedDifferences(CopyWay way, int edge);

// Empty when the way, on the reference's current context, gives glCopyTexImage2D's texels at
// the edge and leaves no GL error; else why not, in words without commas.
std::string CheckWayTexels(PlainReference* reference, CopyWay way, int edge);
