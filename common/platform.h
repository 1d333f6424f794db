// The one place that includes the Windows and OpenGL headers, in the order MSVC needs:
// its gl.h uses WINGDIAPI and APIENTRY, which windows.h defines.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <GL/gl.h>
#include <GL/glu.h>
