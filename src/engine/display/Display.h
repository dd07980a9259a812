#pragma once

#include <string>
#include <string_view>

#include "engine/display/Assets.h"
#include "engine/display/Group.h"
#include "engine/display/Image.h"
#include "engine/display/Shapes.h"
#include "engine/display/Text.h"

namespace eng {

/// Factory for display objects, so callers need not carry Assets and Fonts around.
/// Every function puts the new object on top of `parent` and returns it.
class Display {
 public:
  Display(Assets& assets, Fonts& fonts) : assets_(assets), fonts_(fonts) {}

  Group& newGroup(Group& parent) { return parent.add<Group>(); }
  /// Centred at (0, 0); move it with setPosition.
  Image& newImage(Group& parent, std::string_view file, float width, float height) {
    return parent.add<Image>(assets_, file, width, height);
  }
  Rect& newRect(Group& parent, float left, float top, float width, float height) {
    return parent.add<Rect>(left, top, width, height);
  }
  RoundedRect& newRoundedRect(Group& parent, float left, float top, float w, float h, float r) {
    return parent.add<RoundedRect>(left, top, w, h, r);
  }
  Circle& newCircle(Group& parent, float cx, float cy, float radius) {
    return parent.add<Circle>(cx, cy, radius);
  }
  Line& newLine(Group& parent, float x1, float y1, float x2, float y2) {
    return parent.add<Line>(x1, y1, x2, y2);
  }
  Text& newText(Group& parent, const std::string& text, float left, float top, float size,
                bool bold = false) {
    return parent.add<Text>(fonts_, text, left, top, size, bold);
  }

  Assets& assets() { return assets_; }
  Fonts& fonts() { return fonts_; }

 private:
  Assets& assets_;
  Fonts& fonts_;
};

}  // namespace eng
