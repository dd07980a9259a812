/*
 * Keeps the measured size in step with the string: construction and each real change measure again
 * through Fonts, and drawing hands the object itself to the renderer.
 */
#include "engine/display/Text.h"

#include "engine/display/Assets.h"
#include "engine/render/Renderer.h"

namespace eng {

Text::Text(Fonts& fonts, std::string text, float left, float top, float size, bool bold)
    : DisplayObject(0, 0), fonts_(fonts), text_(std::move(text)), size_(size), bold_(bold) {
  // Must come before setPosition: the centre is worked out from the width_ and height_ it fills
  // in.
  measure();
  setPosition(left + width_ / 2, top + height_ / 2);
}

void Text::setText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  ++revision_;
  measure();  // x, y stay: the centre is kept
}

void Text::measure() { fonts_.measure(text_, size_, bold_, width_, height_); }

void Text::draw(RenderContext& rc, const Affine& parentTransform, float parentAlpha) const {
  const float a = parentAlpha * alpha();
  if (a <= 0 || text_.empty()) return;
  rc.text(parentTransform * localTransform(), *this, color.faded(a));
}

}  // namespace eng
