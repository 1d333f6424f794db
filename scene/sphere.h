// The globe, sent to GL in immediate mode.
#pragma once

// One triangle strip per latitude band under the caller's matrices, texture and enables.
void DrawSphere(float radius, int bandsPerHemisphere, int segments);
