#include "engine/system/Widgets.h"

#include <algorithm>

namespace eng::widgets {

Rect& dimLayer(Display& display, Group& parent, float alpha, bool swallowTouches) {
  // A content's width and height past every edge: a screen of another shape shows the scene in
  // its letterbox bars, and they dim with the rest.
  Rect& dim = display.newRect(parent, -kContentW, -kContentH, 3 * kContentW, 3 * kContentH);
  dim.paint.fill = Color{0, 0, 0, 255};
  dim.setAlpha(alpha);
  if (swallowTouches) dim.setTouchListener([](const TouchEvent&) { return true; });
  return dim;
}

RoundedRect& panel(Display& display, Group& parent, float cx, float cy, float w, float h) {
  RoundedRect& p = display.newRoundedRect(parent, cx - w / 2, cy - h / 2, w, h, 12);
  p.paint.fill = Color{246, 247, 250, 255};
  p.paint.stroke = Color{150, 156, 170, 255};
  p.paint.strokeWidth = 1;
  return p;
}

Text& centredText(Display& display, Group& parent, const std::string& text, float cx, float cy,
                  float size, bool bold, Color color) {
  Text& t = display.newText(parent, text, 0, 0, size, bold);
  t.color = color;
  t.setPosition(cx, cy);
  return t;
}

TouchListener tapListener(DisplayObject& target, std::function<void()> onTap) {
  Ref<DisplayObject> ref(target);
  return [ref, onTap = std::move(onTap)](const TouchEvent& e) {
    if (e.phase != TouchPhase::Ended) return true;
    DisplayObject* self = ref.get();
    if (!self || !self->hitTest(e.x, e.y)) return true;
    const CallbackScope scope;  // onTap may remove the object that owns this listener
    auto fn = onTap;            // and with it this closure: keep a copy alive while it runs
    fn();
    return true;
  };
}

RoundedRect& button(Display& display, Group& parent, const std::string& label, float cx, float cy,
                    float w, float h, std::function<void()> onTap) {
  RoundedRect& b = display.newRoundedRect(parent, cx - w / 2, cy - h / 2, w, h, 8);
  b.paint.fill = Color{38, 110, 220, 255};
  b.paint.gradientBottom = Color{28, 84, 178, 255};
  centredText(display, parent, label, cx, cy, std::min(16.0f, h * 0.5f), true,
              Color{255, 255, 255, 255});
  b.setTouchListener(tapListener(b, std::move(onTap)));
  return b;
}

}  // namespace eng::widgets
