#pragma once

#include <cstdint>

namespace eng {

/// A point or vector in content points (x right, y down).
struct Vec2 {
  float x = 0;
  float y = 0;
};

/// An axis-aligned box in content points.
struct Bounds {
  float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  bool contains(float x, float y) const { return x >= xMin && x <= xMax && y >= yMin && y <= yMax; }
  float width() const { return xMax - xMin; }
  float height() const { return yMax - yMin; }
  /// Grows the box to include the point.
  void include(Vec2 p);
};

/// 0-255 channels, as the game states colours.
struct Color {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
  /// This colour with its alpha multiplied by `alpha` (0..1).
  Color faded(float alpha) const;
};

/// 2D affine transform: p' = (a*x + c*y + tx, b*x + d*y + ty).
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Affine operator*(const Affine& o) const {  // this after o
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  float determinant() const { return a * d - b * c; }
  /// The inverse; a singular transform (a scale of 0) gives the identity, so check
  /// determinant() first where that matters (hit tests).
  Affine inverse() const;
  /// Translate, rotate (degrees, clockwise on screen since y is down), then scale.
  static Affine fromTRS(float x, float y, float rotationDeg, float sx, float sy);
};

}  // namespace eng
