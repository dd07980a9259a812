/*
 * Turns input names into what the player sees: a picture path, a caption and a width. Pad names
 * are looked up first among the face buttons, whose look depends on the pad family, then among the
 * directions, which look the same on each. Keys share two blank caps, and keyText supplies the
 * writing. actionGlyph picks the device and the slot, then passes the name on.
 */
#include "game/desktop/glyphs/Glyph.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace lumidor {

namespace {

// Points at height kGlyphH, which drawGlyph scales: drawn 32 high, the factor is 32 / 16 = 2 and a
// wide cap starts at 72.
constexpr float kCapW = 16, kWideCapW = 36;

// One button per row, found by `input`; padGlyph takes the family's picture and padText its text,
// so both must be filled in for each family.
struct PadName {
  const char* input;
  const char* xbox;  // the picture and the text, per family
  const char* xboxText;
  const char* ps;
  const char* psText;
  const char* nintendo;
  const char* nintendoText;
};

// SDL names the face buttons by their place on an Xbox-style pad, and (by default) by their
// label on a Nintendo one, so "pad_a" is the button marked A there too.
constexpr std::array<PadName, 6> kFaces{{
    {"pad_a", "img/glyph_xbox_a.png", "A", "img/glyph_ps_cross.png", "Cross",
     "img/glyph_nintendo_a.png", "A"},
    {"pad_b", "img/glyph_xbox_b.png", "B", "img/glyph_ps_circle.png", "Circle",
     "img/glyph_nintendo_b.png", "B"},
    {"pad_x", "img/glyph_xbox_x.png", "X", "img/glyph_ps_square.png", "Square",
     "img/glyph_nintendo_x.png", "X"},
    {"pad_y", "img/glyph_xbox_y.png", "Y", "img/glyph_ps_triangle.png", "Triangle",
     "img/glyph_nintendo_y.png", "Y"},
    {"pad_start", "img/glyph_xbox_start.png", "Start", "img/glyph_ps_start.png", "Options",
     "img/glyph_nintendo_start.png", "+"},
    {"pad_back", "img/glyph_xbox_back.png", "Back", "img/glyph_ps_back.png", "Share",
     "img/glyph_nintendo_back.png", "-"},
}};

// Each row holds the input name, its picture and its text, in the order the lookups unpack them.
constexpr std::array<std::array<const char*, 3>, 8> kDirections{{
    {"pad_left", "img/glyph_dpad_left.png", "D-pad left"},
    {"pad_right", "img/glyph_dpad_right.png", "D-pad right"},
    {"pad_up", "img/glyph_dpad_up.png", "D-pad up"},
    {"pad_down", "img/glyph_dpad_down.png", "D-pad down"},
    {"stick_left", "img/glyph_stick_left.png", "Stick left"},
    {"stick_right", "img/glyph_stick_right.png", "Stick right"},
    {"stick_up", "img/glyph_stick_up.png", "Stick up"},
    {"stick_down", "img/glyph_stick_down.png", "Stick down"},
}};

}  // namespace

// The empty case returns first because text[0] is rewritten below. Names are cut to ten
// characters: "right_shift" becomes "Right shift", then "Right shif".
std::string keyText(const std::string& input) {
  if (input.empty()) return "-";
  if (input == "escape") return "Esc";
  std::string text = input;
  std::replace(text.begin(), text.end(), '_', ' ');
  text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  if (text.size() > 10) text.resize(10);
  return text;
}

std::string padText(const std::string& input, eng::PadStyle style) {
  if (input.empty()) return "-";
  for (const PadName& n : kFaces) {
    if (input != n.input) continue;
    switch (style) {
      case eng::PadStyle::PlayStation:
        return n.psText;
      case eng::PadStyle::Nintendo:
        return n.nintendoText;
      // Leaves the switch for the shared return below, which any unlisted style reaches too.
      case eng::PadStyle::Xbox:
        break;
    }
    return n.xboxText;
  }
  for (const auto& [name, part, text] : kDirections)
    if (input == name) return text;
  // An input in neither table shows its raw name, whereas padGlyph gives an empty glyph for it.
  return input;
}

Glyph keyGlyph(const std::string& key) {
  if (key.empty()) return {};
  std::string caption = keyText(key);
  // "Up" has two characters and keeps the 16-point cap; "Esc" has three and gets the 36-point one.
  // Measured before the caption is moved out.
  const bool wide = caption.size() > 2;  // a longer name widens the cap further as drawn
  return {wide ? "img/glyph_key_wide.png" : "img/glyph_key.png", std::move(caption),
          wide ? kWideCapW : kCapW};
}

Glyph padGlyph(const std::string& input, eng::PadStyle style) {
  for (const PadName& n : kFaces) {
    if (input != n.input) continue;
    const char* part = style == eng::PadStyle::PlayStation ? n.ps
                       : style == eng::PadStyle::Nintendo  ? n.nintendo
                                                           : n.xbox;
    return {part, "", kCapW};
  }
  for (const auto& [name, part, text] : kDirections)
    if (input == name) return {part, "", kCapW};
  return {};
}

// actionGlyph casts a KeyAction straight to a PadAction, so the two enums must number their
// actions alike.
static_assert(static_cast<int>(PadAction::Left) == static_cast<int>(KeyAction::Left) &&
              static_cast<int>(PadAction::Retry) == static_cast<int>(KeyAction::Retry) &&
              static_cast<int>(PadAction::Watch) == static_cast<int>(KeyAction::Watch));

Glyph actionGlyph(const Settings& settings, const eng::Input& input, KeyAction action) {
  if (input.padInUse()) {
    const auto pad = static_cast<PadAction>(action);
    // An empty first slot falls back to the second; with both empty the glyph has no image, and
    // drawGlyph then makes an empty group.
    const std::string& first = settings.pad(pad, 0);
    return padGlyph(first.empty() ? settings.pad(pad, 1) : first, input.padStyle());
  }
  const std::string& first = settings.key(action, 0);
  return keyGlyph(first.empty() ? settings.key(action, 1) : first);
}

}  // namespace lumidor
