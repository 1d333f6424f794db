// The frame-rate figures kept from one frame's measured duration, all in single precision.
#pragma once

// Slower frames than this (seconds) show their own rate at once.
constexpr float slowFrameSeconds = 0.04f;
// Fast frames are averaged over a window just longer than this (seconds).
constexpr float averagingSeconds = 0.2f;

// Takes the frame's elapsed seconds into the estimate framesPerSecond (1 / elapsed) and the
// averaging window (fpsTime, fpsFrames), updating displayedFps when a frame is slow or a window
// closes.
void MeasureFrame(float elapsed, float& framesPerSecond, float& fpsTime, float& fpsFrames,
                  float& displayedFps);
