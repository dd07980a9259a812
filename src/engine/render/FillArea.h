#pragma once

// How many output pixels a draw call asks the renderer to fill: its shape clipped to the
// output. Summed over a frame, over the output's area, it is the frame's overdraw.

#include <SDL.h>

namespace eng {

/// Area of the convex polygon `pts` (n up to 8) inside [0, w] x [0, h].
float clippedArea(const SDL_FPoint* pts, int n, float w, float h);

/// Area of the triangles of a geometry call inside [0, w] x [0, h].
double geometryArea(const SDL_Vertex* vertices, const int* indices, int count, float w, float h);

/// Area of a box inside [0, w] x [0, h].
float boxArea(const SDL_FRect& r, float w, float h);

}  // namespace eng
