// The machine a frame benchmark run measured: which OpenGL drew, the Windows version, the screen
// and when the run began, for the console and the report page.
#pragma once

#include <string>

struct MachineDescription {
    // The GL strings of the current context, as the driver gives them.
    std::string renderer;
    std::string vendor;
    std::string version;
    std::string windows; // e.g. "Windows 10 (10.0, build 19045)", and Wine's version under Wine
    int screenWidth = 0;
    int screenHeight = 0;
    std::string date; // the local date and time, "2026-12-24 06:30"
    // Windows' own OpenGL 1.1 ("GDI Generic"), which draws in software when no driver serves.
    bool systemSoftware = false;
    // Mesa's software renderers (llvmpipe, softpipe, swrast).
    bool mesaSoftware = false;
};

// Describes this machine; the OpenGL context to be measured must be current.
MachineDescription DescribeMachine();

// What a user with no graphics background needs to know about the figures' OpenGL, when it is a
// software renderer; empty otherwise.
std::string SoftwareNote(const MachineDescription& machine);

// The description as the first lines of the run.
void PrintMachine(const MachineDescription& machine);
