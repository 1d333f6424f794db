/*
 * Maps held digits to a texture size and the frame rate to angle steps, keeping no state of its
 * own.
 */
#include "scene/scene_motion.h"

// Digit keys have the virtual-key codes 0x30 to 0x39.
int TextureSizeForDigits(const unsigned char* keys, int current) {
    // Ascending order lets the lowest digit win: 3 and 8 held together give 8.
    for (int digit = 1; digit <= 9; ++digit) {
        if (keys[0x30 + digit] != 0) {
            return 1 << digit;
        }
    }
    return keys[0x30] != 0 ? 1 : current;
}

void AdvanceAngles(float framesPerSecond, float& tiltAngle, float& spinAngle) {
    tiltAngle = tiltAngle + 5.0f / framesPerSecond;
    spinAngle = spinAngle + 9.0f / framesPerSecond;
    if (spinAngle > 360.0f) {
        spinAngle = spinAngle - 360.0f;
    }
    if (tiltAngle > 360.0f) {
        tiltAngle = tiltAngle - 360.0f;
    }
}
