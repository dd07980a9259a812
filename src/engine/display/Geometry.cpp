/*
 * Computes box growth, colour fading and 2D transforms on plain values, with no state shared
 * between calls.
 */
#include "engine/display/Geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace eng {

void Bounds::include(Vec2 p) {
  xMin = std::min(xMin, p.x);
  yMin = std::min(yMin, p.y);
  xMax = std::max(xMax, p.x);
  yMax = std::max(yMax, p.y);
}

Color Color::faded(float alpha) const {
  // An alpha of 128 faded by 0.5 gives 64; NaN counts as fully transparent.
  const float k = std::isnan(alpha) ? 0.0f : std::clamp(alpha, 0.0f, 1.0f);
  return {r, g, b, static_cast<std::uint8_t>(std::lround(a * k))};
}

Affine Affine::inverse() const {
  const float det = determinant();
  if (det == 0 || !std::isfinite(det)) return {};
  const float inv = 1.0f / det;
  Affine r;
  r.a = d * inv;
  r.b = -b * inv;
  r.c = -c * inv;
  r.d = a * inv;
  // The old offset goes through the inverted matrix and is negated: scale 2 with tx 10 inverts to
  // scale 0.5 with tx -5, which takes 10 back to 0.
  r.tx = -(r.a * tx + r.c * ty);
  r.ty = -(r.b * tx + r.d * ty);
  return r;
}

Affine Affine::fromTRS(float x, float y, float rotationDeg, float sx, float sy) {
  // With y down, the usual rotation matrix turns clockwise on screen.
  float cs = 1, sn = 0;
  if (rotationDeg != 0) {
    const double rad = static_cast<double>(rotationDeg) * std::numbers::pi / 180.0;
    cs = static_cast<float>(std::cos(rad));
    sn = static_cast<float>(std::sin(rad));
  }
  return {cs * sx, sn * sx, -sn * sy, cs * sy, x, y};
}

}  // namespace eng
