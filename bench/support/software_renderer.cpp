// Tells the software renderers from the GL strings.
#include "bench/support/software_renderer.h"

namespace {

// Both strings must match exactly, so another vendor's renderer of the same name does not count.
bool IsSystemSoftwareRenderer(const std::string& renderer, const std::string& vendor) {
    return renderer == "GDI Generic" && vendor == "Microsoft Corporation";
}

bool IsMesaSoftwareRenderer(const std::string& renderer) {
    // rfind with position 0 can match only at the very start, so "llvmpipe" followed by version
    // details passes, but the same word later in the string does not.
    const auto startsWith = [&](const char* prefix) { return renderer.rfind(prefix, 0) == 0; };
    // "Software Rasterizer" is accepted anywhere in the string, as other words may come before it.
    return startsWith("llvmpipe") || startsWith("softpipe") ||
           renderer.find("Software Rasterizer") != std::string::npos;
}

} // namespace

std::string SoftwareNote(const std::string& renderer, const std::string& vendor) {
    if (IsSystemSoftwareRenderer(renderer, vendor)) {
        return "This is Windows' own software OpenGL 1.1, not the graphics card: Windows uses it "
               "when no graphics driver with OpenGL is installed, or over Remote Desktop. The "
               "processor draws every pixel, so the figures describe it, not the card. Install "
               "the driver from the maker of the card or of the computer to measure the card.";
    }
    if (IsMesaSoftwareRenderer(renderer)) {
        return "This is Mesa's software renderer: the processor draws every pixel, not a "
               "graphics card, so the figures describe the processor.";
    }
    // PrintMachine takes the empty string as no note and prints nothing for it.
    return "";
}
