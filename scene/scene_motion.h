// What the scene keys and the frame rate do to the process-wide scene values.
#pragma once

// The edge of the copied square for the digits held in keys (a table indexed by virtual-key
// code): the first of 1 to 9 held gives 2 to its power, else 0 held gives 1, else current stays.
int TextureSizeForDigits(const unsigned char* keys, int current);

// Turns the cube by its per-second rates (5 degrees of tilt, 9 of spin) divided by the frame
// rate estimate; an angle above 360 loses one turn, at most one per frame.
void AdvanceAngles(float framesPerSecond, float& tiltAngle, float& spinAngle);
