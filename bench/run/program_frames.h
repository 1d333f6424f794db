// The program's side of the frame benchmark as its rounds and children drive it: its settings,
// its window opened and closed, the keys of a frame kind held, one frame drawn; and the clock and
// the message pump that both sides share.
#pragma once

#include "bench/measure/plain_reference.h"

extern const char windowTitle[]; // "frame_bench"

double NowMs();

// Handles waiting messages; false once a window was closed.
bool PumpMessages();

void UseProgramSettings();
bool OpenProgram(const char* title = windowTitle);
void CloseProgram();

// Holds or releases the keys of a frame kind in the program: H and T in the key table, the
// language, and the switches that P and L toggle.
void UseProgramKeys(const FrameKeys& keys);

// One frame of the program as its main loop draws it; returns the copy's seconds as it measured.
double ProgramFrame(int edge);
