#include "game/desktop/glyphs/GlyphView.h"

#include "engine/App.h"
#include "engine/display/Text.h"

namespace lumidor {

namespace {
constexpr eng::Color kCapInk{29, 43, 58, 255};  // the art's outline colour, on the light cap
constexpr float kCaptionShare = 0.6f;           // of the cap's height
constexpr float kCapMargin = 0.5f;              // beside a caption, of the cap's height
}  // namespace

eng::Group& drawGlyph(eng::Display& display, eng::Group& parent, const Glyph& glyph, float cx,
                      float cy, float height, const std::string& name) {
  eng::Group& group = display.newGroup(parent);
  group.myName = name;
  if (glyph.image.empty()) return group;
  const float k = height / kGlyphH;
  const float w = glyph.width * k;
  eng::Image& picture = display.newImage(group, glyph.image, w, height);
  picture.setPosition(cx, cy);
  if (!glyph.caption.empty()) {
    eng::Text& caption = display.newText(group, glyph.caption, 0, 0, height * kCaptionShare, true);
    caption.color = kCapInk;
    caption.setPosition(cx, cy - height * 0.06f);  // the cap's face sits above its front edge
    // A long name widens its cap.
    const float needed = caption.width() + height * kCapMargin;
    if (needed > w) picture.setXScale(needed / w);
  }
  return group;
}

ActionGlyph::ActionGlyph(eng::Engine& engine, const Settings& settings, eng::Group& parent,
                         KeyAction action, float cx, float cy, float height, std::string name)
    : engine_(engine),
      settings_(settings),
      parent_(parent),
      action_(action),
      cx_(cx),
      cy_(cy),
      height_(height),
      name_(std::move(name)) {
  padSeen_ = !engine_.input.padInUse();  // differs, so the first look draws
  follow();
  listener_ = engine_.events.addEnterFrame([this] { follow(); });
}

ActionGlyph::~ActionGlyph() { engine_.events.remove(listener_); }

void ActionGlyph::follow() {
  const eng::Input& input = engine_.input;
  if (input.padInUse() == padSeen_ && (!padSeen_ || input.padStyle() == styleSeen_)) return;
  padSeen_ = input.padInUse();
  styleSeen_ = input.padStyle();
  eng::Group* parent = parent_.get();
  if (!parent) return;
  if (eng::Group* old = group_.get()) old->removeSelf();
  shown_ = actionGlyph(settings_, input, action_);
  group_ = drawGlyph(engine_.display, *parent, shown_, cx_, cy_, height_, name_);
}

}  // namespace lumidor
