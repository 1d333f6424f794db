// What the current OpenGL context offers, decided as drivers must be asked: from the version
// and extension strings, with an entry point's address only as a second check.
#pragma once

#include "common/platform.h"

// Whether the context's GL_VERSION is at least major.minor.
bool GlVersionAtLeast(int major, int minor);
// Whether the context's GL_EXTENSIONS lists the name whole.
bool GlExtension(const char* name);
// Whether a space-separated list holds the name whole, not as the start of a longer one.
bool ListsName(const char* list, const char* name);
// The entry point under the name, or null; some drivers answer small numbers or -1 for
// functions they do not have, and those count as null.
PROC RealEntryPoint(const char* name);
// The same, as the function type it is called through.
template <typename Function> Function RealEntry(const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(RealEntryPoint(name)));
}
