#pragma once

#include <string>
#include <string_view>

#include "engine/display/DisplayObject.h"

namespace eng {

class Assets;
struct Picture;

/// An image file drawn at a given size in points, centred at (0, 0) until moved.
/// A missing or unreadable file draws a visible placeholder of that size (Assets logs it once).
class Image : public DisplayObject {
 public:
  Image(Assets& assets, std::string_view file, float width, float height);
  const std::string& file() const;
  bool isPlaceholder() const;
  Color tint{255, 255, 255, 255};
  void draw(RenderContext& rc, const Affine& parentTransform, float parentAlpha) const override;

 private:
  const Picture* picture_;  // owned by Assets, null for a placeholder
  std::string missing_;     // the file name of a placeholder; a picture keeps its own
};

}  // namespace eng
