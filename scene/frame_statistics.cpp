#include "scene/frame_statistics.h"

void MeasureFrame(float elapsed, float& framesPerSecond, float& fpsTime, float& fpsFrames,
                  float& displayedFps) {
    // A zero-length frame gives an infinite estimate and joins the window with no duration.
    framesPerSecond = 1.0f / elapsed;
    const float duration = 1.0f / framesPerSecond;
    if (duration > slowFrameSeconds) {
        // A partly filled window is dropped.
        displayedFps = 1.0f / duration;
        fpsTime = 0.0f;
        fpsFrames = 0.0f;
        return;
    }
    fpsTime = fpsTime + duration;
    fpsFrames = fpsFrames + 1.0f;
    if (fpsTime > averagingSeconds) {
        displayedFps = fpsFrames / fpsTime;
        fpsTime = 0.0f;
        fpsFrames = 0.0f;
    }
}
