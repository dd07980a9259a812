/*
 * Draws the picture looked up when the object was built, or a placeholder of the same size if the
 * lookup gave none; the requested name is stored only in that second case, so file() has an answer
 * either way.
 */
#include "engine/display/Image.h"

#include "engine/display/Assets.h"
#include "engine/render/Renderer.h"

namespace eng {

Image::Image(Assets& assets, std::string_view file, float width, float height)
    : DisplayObject(width, height), picture_(assets.picture(file)) {
  if (!picture_) missing_ = file;
}

const std::string& Image::file() const { return picture_ ? picture_->file : missing_; }

bool Image::isPlaceholder() const {
  // A picture decoded in the background may turn out broken later.
  return picture_ == nullptr ||
         (picture_->ready.load(std::memory_order_acquire) && picture_->failed);
}

void Image::draw(RenderContext& rc, const Affine& parentTransform, float parentAlpha) const {
  const float a = parentAlpha * alpha();
  if (a <= 0) return;
  const Affine t = parentTransform * localTransform();
  if (picture_) {
    rc.image(t, width(), height(), *picture_, tint.faded(a));
  } else {
    rc.placeholder(t, width(), height(), a);
  }
}

}  // namespace eng
