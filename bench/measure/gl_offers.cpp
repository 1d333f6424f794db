/*
 * Answers what the current context offers by parsing its version string, searching its extension
 * list for whole names and filtering the addresses wglGetProcAddress returns.
 */
#include "bench/measure/gl_offers.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

bool GlVersionAtLeast(int major, int minor) {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (version == nullptr) {
        return false;
    }
    char* end = nullptr;
    // "4.6.0" gives 4, stopping at the dot, then 6, stopping at the next one.
    const long hasMajor = strtol(version, &end, 10);
    const long hasMinor = *end == '.' ? strtol(end + 1, nullptr, 10) : 0;
    return hasMajor > major || (hasMajor == major && hasMinor >= minor);
}

bool ListsName(const char* list, const char* name) {
    const size_t length = strlen(name);
    // A null list ends the loop at once. Searching "WGL_EXT_swap_control_tear
    // WGL_EXT_swap_control" for the shorter name, the first hit is followed by '_' and is passed
    // over; the second ends the string and counts.
    for (const char* at = list; at != nullptr && (at = strstr(at, name)) != nullptr; at += length) {
        const bool starts = at == list || at[-1] == ' ';
        if (starts && (at[length] == ' ' || at[length] == '\0')) {
            return true;
        }
    }
    return false;
}

bool GlExtension(const char* name) {
    return ListsName(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)), name);
}

PROC RealEntryPoint(const char* name) {
    PROC found = wglGetProcAddress(name);
    const auto value = reinterpret_cast<intptr_t>(found);
    return value >= -1 && value <= 3 ? nullptr : found;
}
