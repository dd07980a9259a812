#pragma once

#include <string>

#include "engine/input/Input.h"
#include "game/desktop/settings/Settings.h"

namespace lumidor {

/// What shows one input to the player: a pad button's own face, or a key cap with the key's
/// name written on it.
struct Glyph {
  std::string image;    ///< "img/glyph_ps_cross.png", "img/glyph_key.png"; empty: no input
  std::string caption;  ///< the name on a key cap ("X", "Esc"); empty on a pad's button
  float width = 0;      ///< points, at a height of kGlyphH
  bool operator==(const Glyph&) const = default;
};
inline constexpr float kGlyphH = 16;

/// A keyboard key's cap ("" for none).
Glyph keyGlyph(const std::string& key);
/// A pad input's button as that family of pads draws it ("" for none).
Glyph padGlyph(const std::string& input, eng::PadStyle style);
/// What shows `action` now: its key on the keyboard, or its button on the pad used last (its
/// first slot, else its second).
Glyph actionGlyph(const Settings& settings, const eng::Input& input, KeyAction action);

/// A key's name as the player reads it: "left_shift" -> "Left shift", "escape" -> "Esc".
std::string keyText(const std::string& input);
/// A pad input's name as that family's pads print it: "pad_a" is "A", or "Cross" on a
/// PlayStation-style pad.
std::string padText(const std::string& input, eng::PadStyle style);

}  // namespace lumidor
