// Whether the frame benchmark's frames waited for the display, in the words the console, the
// CSV and the page use, and a cap found in the figures themselves: a driver that waits for the
// display whatever the program asks holds every frame to whole refresh periods.
#pragma once

#include <string>
#include <vector>

struct DisplayWait {
    bool extension[2] = {};     // WGL_EXT_swap_control on the program's and the reference's context
    int interval[2] = {-1, -1}; // the swap interval each read back; -1 where it cannot be read
    int refreshHz = 0;          // the display's, 0 where the system does not say
};

// Whether both contexts read back swap interval 0.
bool DisplayWaitOff(const DisplayWait& wait);
// "no (swap interval 0)", or "could not be turned off: the figures may be capped at N Hz".
std::string DisplayWaitWords(const DisplayWait& wait);

// The refresh rate the figures are held against: the display's, else the common 60 Hz.
int CapRefreshHz(const DisplayWait& wait);
// Whether a frame of frameMs lies within 3% of a whole number (1 or more) of refresh periods.
bool NearWholePeriods(double frameMs, int refreshHz);
// Whether every edge's median frame time of one variant lies near whole periods.
bool LooksCapped(const std::vector<double>& frameMsPerEdge, int refreshHz);

// The warning that opens the closing lines and the page when a variant looks capped.
std::string CapWarning(const std::string& variant, int refreshHz);
