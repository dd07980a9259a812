#pragma once

#include <string>

#include "engine/display/DisplayObject.h"

namespace eng {

class Fonts;

/// Text in the system font. Created from its top-left corner. Its width and height follow
/// the text as laid out at its size. The renderer rasterises it at the window's scale.
class Text : public DisplayObject {
 public:
  Text(Fonts& fonts, std::string text, float left, float top, float size, bool bold = false);
  const std::string& text() const { return text_; }
  /// Changes the text; the object keeps its centre.
  void setText(std::string text);
  float size() const { return size_; }
  bool bold() const { return bold_; }
  Color color{255, 255, 255, 255};
  void draw(RenderContext& rc, const Affine& parentTransform, float parentAlpha) const override;
  /// Bumped on every change of the text, so the renderer knows when to rasterise again.
  unsigned revision() const { return revision_; }

 private:
  void measure();
  Fonts& fonts_;
  std::string text_;
  float size_;
  bool bold_;
  unsigned revision_ = 0;
};

}  // namespace eng
