#pragma once

#include <string>

#include "engine/display/DisplayObject.h"

namespace eng {

class Assets;
struct Picture;

/// An image file drawn at a given size in points, centred at (0, 0) until moved.
/// A missing or unreadable file draws a visible placeholder of that size (Assets logs it once).
class Image : public DisplayObject {
 public:
  Image(Assets& assets, std::string file, float width, float height);
  const std::string& file() const { return file_; }
  bool isPlaceholder() const;
  Color tint{255, 255, 255, 255};
  void draw(RenderContext& rc, const Affine& parentTransform, float parentAlpha) const override;

 private:
  std::string file_;
  const Picture* picture_;  // owned by Assets, null for a placeholder
};

}  // namespace eng
