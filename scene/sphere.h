// The globe, sent to GL in immediate mode.
#pragma once

// One triangle strip per latitude band under the caller's matrices, texture and enables. The
// mesh is computed on the first call and again only when the arguments change.
void DrawSphere(float radius, int bandsPerHemisphere, int segments);
