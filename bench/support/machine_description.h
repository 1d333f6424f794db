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
};

// Describes this machine; the OpenGL context to be measured must be current.
MachineDescription DescribeMachine();

// The description as the first lines of the run.
void PrintMachine(const MachineDescription& machine);
