#include "game/mundo01/colourPads.h"

#include <iterator>

#include "engine/App.h"
#include "engine/display/Display.h"
#include "engine/display/Group.h"
#include "game/classes/timerManager.h"
#include "game/mundo01/tags.h"

namespace lumidor {

namespace {

eng::Image& padImage(eng::Engine& engine, eng::Group& group, const char* file, float cx, float cy) {
  eng::Image& img = engine.display.newImage(group, file, ColourPads::kW, ColourPads::kH);
  img.setPosition(cx, cy);
  return img;
}

}  // namespace

void ColourPads::add(eng::Group& group, const ColourPad& pad) {
  // The colours it switches to are looked up now: a switch finds them known.
  for (const PadColour& colour : pad.cycle) engine_.assets.picture(colour.image);
  const std::size_t i = pads_.size();
  pads_.push_back({pad, &group, padImage(engine_, group, kPadBlue, pad.cx, pad.cy)});
  timers_.add(
      kSwitchMs, [this, i] { next(i); }, 0);
}

// A switch makes the new piece before the old one goes, and the first pieces have no body:
// two of each per pad cover the most ever alive at once.
void ColourPads::stock() {
  if (pads_.empty()) return;
  const std::size_t pieces = 2 * pads_.size();
  eng::Group::stock<eng::Image>(pieces, engine_.assets, kPadBlue, kW, kH);
  eng::Body::stock(pieces);
}

// From a stash timer, so never inside a physics step: the old body goes and the new one is
// made between steps. The new picture goes on top of its group, over the controls too: a pad
// takes no touches, so the buttons under it still work.
void ColourPads::next(std::size_t i) {
  Placed& pad = pads_[i];
  eng::Image* old = pad.image.get();
  if (!old) return;
  pad.shown = (pad.shown + 1) % static_cast<int>(std::size(pad.table.cycle));
  const ColourPad& t = pad.table;
  eng::Image& fresh = padImage(engine_, *pad.group, t.cycle[pad.shown].image, t.cx, t.cy);
  fresh.myName = t.tag;
  engine_.physics.addBody(fresh, kBody);
  old->removeSelf();
  pad.image = fresh;
}

void ColourPads::contact(const eng::CollisionEvent& e, eng::DisplayObject* hero) const {
  for (const Placed& pad : pads_) {
    eng::DisplayObject* met = nullptr;
    if (!e.between(tags::kHero, pad.table.tag, nullptr, &met) || met != pad.image.get()) continue;
    if (!hero || !hero->body() || pad.shown < 0) return;
    const eng::Vec2 v = pad.table.cycle[pad.shown].throwing;
    hero->body()->setLinearVelocity(v.x, v.y);
  }
}

}  // namespace lumidor
