// Whether the OpenGL a benchmark measured draws in software, from the driver's own strings, and
// what that means for the figures in words for a user without a graphics background.
#pragma once

#include <string>

// The sentence to show with the figures when the renderer draws in software: Windows' own
// OpenGL 1.1, which Windows uses when no driver with OpenGL serves the screen, or Mesa's
// llvmpipe, softpipe or swrast; empty for any other.
std::string SoftwareNote(const std::string& renderer, const std::string& vendor);
