/*
 * Measures how much of a polygon, a triangle list or a box falls inside the output rectangle. A
 * polygon wholly inside goes straight to the area formula; any other is cut by the four output
 * edges in turn, each pass reading the points the last one wrote. Triangles take that same path
 * one by one and are summed, so overlapping ones count twice, while a box needs only clamped
 * edges.
 */
#include "engine/render/FillArea.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

constexpr int kMaxPoints = 16;  // a convex polygon of 8 clipped by four edges

/// Keeps the part of `in` where side(p) >= 0 (one edge of the output).
template <class Side, class Cross>
int clipEdge(const SDL_FPoint* in, int n, SDL_FPoint* out, Side side, Cross cross) {
  int m = 0;
  for (int i = 0; i < n && m + 2 <= kMaxPoints; ++i) {
    const SDL_FPoint a = in[i], b = in[(i + 1) % n];
    const float sa = side(a), sb = side(b);
    if (sa >= 0) out[m++] = a;
    // The signs differ here, so sa - sb is not zero. With sa = 3 and sb = -1 the crossing lies at
    // t = 3 / 4 of the way from a to b.
    if ((sa >= 0) != (sb >= 0)) out[m++] = cross(a, b, sa / (sa - sb));
  }
  return m;
}

SDL_FPoint lerp(SDL_FPoint a, SDL_FPoint b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

float polygonArea(const SDL_FPoint* p, int n) {
  float twice = 0;
  for (int i = 0; i < n; ++i) {
    const SDL_FPoint a = p[i], b = p[(i + 1) % n];
    twice += a.x * b.y - b.x * a.y;
  }
  return std::fabs(twice) / 2;
}

}  // namespace

float clippedArea(const SDL_FPoint* pts, int n, float w, float h) {
  if (n < 3 || n > 8) return 0;
  bool inside = true;
  for (int i = 0; i < n; ++i) {
    if (!std::isfinite(pts[i].x) || !std::isfinite(pts[i].y)) return 0;
    inside = inside && pts[i].x >= 0 && pts[i].x <= w && pts[i].y >= 0 && pts[i].y <= h;
  }
  if (inside) return polygonArea(pts, n);
  SDL_FPoint a[kMaxPoints], b[kMaxPoints];
  std::copy(pts, pts + n, a);
  // A pass may write two points for one it reads, so it cannot work in place; four passes swap the
  // buffers and leave the result in a.
  n = clipEdge(
      a, n, b, [](SDL_FPoint p) { return p.x; }, lerp);
  n = clipEdge(
      b, n, a, [w](SDL_FPoint p) { return w - p.x; }, lerp);
  n = clipEdge(
      a, n, b, [](SDL_FPoint p) { return p.y; }, lerp);
  n = clipEdge(
      b, n, a, [h](SDL_FPoint p) { return h - p.y; }, lerp);
  return n >= 3 ? polygonArea(a, n) : 0;
}

double geometryArea(const SDL_Vertex* v, const int* indices, int count, float w, float h) {
  double sum = 0;
  for (int i = 0; i + 2 < count; i += 3) {
    const SDL_FPoint tri[3] = {v[indices[i]].position, v[indices[i + 1]].position,
                               v[indices[i + 2]].position};
    sum += clippedArea(tri, 3, w, h);
  }
  return sum;
}

float boxArea(const SDL_FRect& r, float w, float h) {
  const float x0 = std::max(r.x, 0.0f), x1 = std::min(r.x + r.w, w);
  const float y0 = std::max(r.y, 0.0f), y1 = std::min(r.y + r.h, h);
  // Both differences can be negative for a box off the output, and their product would then pass
  // for a real area.
  return x0 < x1 && y0 < y1 ? (x1 - x0) * (y1 - y0) : 0;
}

}  // namespace eng
