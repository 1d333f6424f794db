// The OpenGL calls this exe makes, recorded on their way to opengl32.dll: while a GlCallRecorder
// lives, the exe's import address table sends a set of GL functions (immediate mode, vertex
// arrays, display lists, the copy) through stand-ins that record each call and then make it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/platform.h"

struct GlCall {
    // The function; the f and fv forms of glVertex3, glNormal3 and glTexCoord2 record as one.
    std::string name;
    // Its numbers as given; for the fv forms the floats the pointer points at; no pointers.
    std::vector<double> arguments;
};

class GlCallRecorder {
  public:
    GlCallRecorder();
    ~GlCallRecorder();
    GlCallRecorder(const GlCallRecorder&) = delete;
    GlCallRecorder& operator=(const GlCallRecorder&) = delete;

    const std::vector<GlCall>& calls() const { return recorded; }
    // The calls before the first one of that name, or all of them when there is none.
    std::vector<GlCall> Before(const char* name) const;

  private:
    std::vector<GlCall> recorded;
};

// The calls immediate mode makes for the sphere mesh of these arguments:
// glBegin(GL_TRIANGLE_STRIP), then normal, texture coordinate and vertex for each vertex, then
// glEnd, a strip at a time.
std::vector<GlCall> ImmediateSphereCalls(float radius, int bandsPerHemisphere, int segments);

// Success when the calls are the expected ones; otherwise how many of each were made against
// how many were expected, or the first call that differs.
::testing::AssertionResult SameCalls(const std::vector<GlCall>& made,
                                     const std::vector<GlCall>& expected);
