#pragma once

#include <optional>
#include <string>

#include "engine/display/DisplayObject.h"

namespace eng {

/// Fill and outline shared by the vector shapes.
struct Paint {
  Color fill{255, 255, 255, 255};
  std::optional<Color> gradientBottom;  ///< set: vertical two-colour gradient fill -> bottom
  Color stroke{0, 0, 0, 255};
  float strokeWidth = 0;  ///< points; 0 draws no outline
};

/// A rectangle. Created from its top-left corner; x/y is its centre like every object.
class Rect : public DisplayObject {
 public:
  Rect(float left, float top, float width, float height);
  Paint paint;
  void draw(RenderContext& rc, const Affine& parentTransform, float parentAlpha) const override;
};

class RoundedRect : public DisplayObject {
 public:
  RoundedRect(float left, float top, float width, float height, float cornerRadius);
  Paint paint;
  float cornerRadius;
  void draw(RenderContext& rc, const Affine& parentTransform, float parentAlpha) const override;
};

/// A circle centred at (cx, cy).
class Circle : public DisplayObject {
 public:
  Circle(float cx, float cy, float radius);
  Paint paint;
  float radius;
  float width() const override { return 2 * radius; }
  float height() const override { return 2 * radius; }
  /// Inside the circle (an ellipse when scaled unevenly), not its box.
  bool hitTest(float contentX, float contentY) const override;
  void draw(RenderContext& rc, const Affine& parentTransform, float parentAlpha) const override;
};

/// A straight line between two points given in the parent's coordinates.
class Line : public DisplayObject {
 public:
  Line(float x1, float y1, float x2, float y2);
  Color color{0, 0, 0, 255};
  float strokeWidth = 1;
  bool hitTest(float, float) const override { return false; }
  void draw(RenderContext& rc, const Affine& parentTransform, float parentAlpha) const override;

 private:
  Vec2 from_, to_;  // relative to the centre
};

}  // namespace eng
