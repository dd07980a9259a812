#pragma once

#include <string>

#include "engine/display/Display.h"
#include "engine/display/Group.h"
#include "engine/input/Events.h"
#include "game/desktop/glyphs/Glyph.h"

namespace eng {
class Engine;
}  // namespace eng

namespace lumidor {

/// Draws `glyph` centred at (cx, cy), `height` points high, into a new group under `parent`
/// (named `name`): the button's picture, and on a key cap the key's name.
eng::Group& drawGlyph(eng::Display& display, eng::Group& parent, const Glyph& glyph, float cx,
                      float cy, float height, const std::string& name);

/// One action's glyph on a screen that follows the device the player uses: a key cap while
/// they use the keyboard, their pad's own button while they use a pad. The screen keeps it
/// for as long as its group lives and drops it in its clean.
class ActionGlyph {
 public:
  ActionGlyph(eng::Engine& engine, const Settings& settings, eng::Group& parent, KeyAction action,
              float cx, float cy, float height, std::string name);
  ~ActionGlyph();
  ActionGlyph(const ActionGlyph&) = delete;
  ActionGlyph& operator=(const ActionGlyph&) = delete;

  /// What it shows now.
  const Glyph& shown() const { return shown_; }
  eng::DisplayObject* object() const { return group_.get(); }

 private:
  /// Redraws when the device or its face changed since the last look (nothing is made on
  /// other frames).
  void follow();

  eng::Engine& engine_;
  const Settings& settings_;
  eng::Ref<eng::Group> parent_, group_;
  KeyAction action_;
  float cx_, cy_, height_;
  std::string name_;
  Glyph shown_;
  bool padSeen_ = false;
  eng::PadStyle styleSeen_ = eng::PadStyle::Xbox;
  eng::ListenerId listener_ = 0;
};

}  // namespace lumidor
