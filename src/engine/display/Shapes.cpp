/*
 * Turns each shape into renderer calls: the parent's alpha is multiplied by the shape's own, a
 * shape that would not show stops there, and the parent's transform is combined with the local one
 * before the fill, outline or line is drawn around the centre. The constructors turn corners or
 * end points into that centred form. Colours are faded at each draw, so the stored ones never
 * change.
 */
#include "engine/display/Shapes.h"

#include <cmath>

#include "engine/render/Renderer.h"

namespace eng {
namespace {

struct Fill {
  Color top, bottom;
};

// Without a gradientBottom both ends get the fill colour, so a flat fill takes the same renderer
// call as a gradient.
Fill fillOf(const Paint& p, float alpha) {
  return {p.fill.faded(alpha), p.gradientBottom.value_or(p.fill).faded(alpha)};
}

}  // namespace

Rect::Rect(float left, float top, float width, float height) : DisplayObject(width, height) {
  setPosition(left + width / 2, top + height / 2);
}

void Rect::draw(RenderContext& rc, const Affine& parentTransform, float parentAlpha) const {
  const float a = parentAlpha * alpha();
  if (a <= 0) return;
  const Affine t = parentTransform * localTransform();
  const Fill f = fillOf(paint, a);
  rc.fillQuad(t, width(), height(), f.top, f.bottom);
  if (paint.strokeWidth > 0)
    rc.strokeRect(t, width(), height(), paint.strokeWidth, paint.stroke.faded(a));
}

RoundedRect::RoundedRect(float left, float top, float width, float height, float radius)
    : DisplayObject(width, height), cornerRadius(radius) {
  setPosition(left + width / 2, top + height / 2);
}

void RoundedRect::draw(RenderContext& rc, const Affine& parentTransform, float parentAlpha) const {
  const float a = parentAlpha * alpha();
  if (a <= 0) return;
  const Affine t = parentTransform * localTransform();
  const Fill f = fillOf(paint, a);
  rc.fillRoundedRect(t, width(), height(), cornerRadius, f.top, f.bottom);
  if (paint.strokeWidth > 0) {
    rc.strokeRoundedRect(t, width(), height(), cornerRadius, paint.strokeWidth,
                         paint.stroke.faded(a));
  }
}

Circle::Circle(float cx, float cy, float r) : DisplayObject(2 * r, 2 * r), radius(r) {
  setPosition(cx, cy);
}

bool Circle::hitTest(float contentX, float contentY) const {
  const Affine t = contentTransform();
  // A transform that flattens the circle has no usable inverse, so it counts as a miss before
  // inverse() is called.
  if (std::fabs(t.determinant()) < 1e-12f || radius <= 0) return false;
  // In local space the plain radius test also serves a rotated or unevenly scaled circle: with
  // radius 10 and an x scale of 2, a point 18 to the right of the centre maps to 9 and hits.
  const Vec2 p = t.inverse().apply({contentX, contentY});
  return p.x * p.x + p.y * p.y <= radius * radius;
}

void Circle::draw(RenderContext& rc, const Affine& parentTransform, float parentAlpha) const {
  const float a = parentAlpha * alpha();
  if (a <= 0 || radius <= 0) return;
  const Affine t = parentTransform * localTransform();
  const Fill f = fillOf(paint, a);
  rc.fillEllipse(t, radius, radius, f.top, f.bottom);
  if (paint.strokeWidth > 0)
    rc.strokeEllipse(t, radius, radius, paint.strokeWidth, paint.stroke.faded(a));
}

Line::Line(float x1, float y1, float x2, float y2)
    : DisplayObject(std::fabs(x2 - x1), std::fabs(y2 - y1)) {
  // From (10, 20) to (30, 60) the centre is (20, 40) and the ends become (-10, -20) and (10, 20).
  const float cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
  setPosition(cx, cy);
  from_ = {x1 - cx, y1 - cy};
  to_ = {x2 - cx, y2 - cy};
}

void Line::draw(RenderContext& rc, const Affine& parentTransform, float parentAlpha) const {
  const float a = parentAlpha * alpha();
  if (a <= 0 || strokeWidth <= 0) return;
  rc.line(parentTransform * localTransform(), from_, to_, strokeWidth, color.faded(a));
}

}  // namespace eng
