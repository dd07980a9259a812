#pragma once

#include <functional>
#include <string>

#include "engine/display/Display.h"

namespace eng::widgets {

/// The pieces the engine's own dialogs are made of (alert, leaderboard screen). Engine-internal.

inline constexpr float kContentW = 480;
inline constexpr float kContentH = 320;

/// A translucent black layer over the whole content and well past it (the letterbox bars of a
/// screen of another shape show the scene too). Under a modal layer (Stage::modal) it needs
/// no listener of its own; otherwise `swallowTouches` gives it one that takes every touch (and
/// makes it focusable, which is why modal dialogs leave it off).
Rect& dimLayer(Display& display, Group& parent, float alpha, bool swallowTouches);

/// A light rounded panel centred at (cx, cy).
RoundedRect& panel(Display& display, Group& parent, float cx, float cy, float w, float h);

/// A text centred at (cx, cy).
Text& centredText(Display& display, Group& parent, const std::string& text, float cx, float cy,
                  float size, bool bold, Color color);

/// A button centred at (cx, cy); `onTap` runs once per touch that ends on it. Returns the
/// touchable shape.
RoundedRect& button(Display& display, Group& parent, const std::string& label, float cx, float cy,
                    float w, float h, std::function<void()> onTap);

/// A touch listener that calls `onTap` when a touch ends inside `target` and swallows every
/// phase. Removals made by `onTap` wait until it returns.
TouchListener tapListener(DisplayObject& target, std::function<void()> onTap);

}  // namespace eng::widgets
