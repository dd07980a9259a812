// The glyphs that show a key or a pad button: the one chosen for each device and pad family, and
// on the map, the watch action's glyph following the device the player last used, through SDL's
// own input path (a virtual pad with a maker's ids).
#include <gtest/gtest.h>

#include <memory>

#include "../runs/runsFixture.h"
#include "engine/display/Image.h"
#include "engine/display/Text.h"
#include "engine/input/SdlInput.h"
#include "engine/render/Renderer.h"
#include "game/desktop/glyphs/Glyph.h"
#include "game/desktop/settings/SettingsMenu.h"
#include "game/screens/mainMenu.h"
#include "support/VirtualPad.h"

namespace lumidor::test {
namespace {

using eng::PadStyle;

TEST(Glyphs, EachInputHasItsFamilysButtonOrAKeyCap) {
  struct Case {
    const char* input;
    PadStyle style;
    Glyph glyph;
    const char* text;
  };
  for (const Case& c : {
           Case{"pad_a", PadStyle::Xbox, {"img/glyph_xbox_a.png", "", 16}, "A"},
           Case{"pad_a", PadStyle::PlayStation, {"img/glyph_ps_cross.png", "", 16}, "Cross"},
           Case{"pad_x", PadStyle::PlayStation, {"img/glyph_ps_square.png", "", 16}, "Square"},
           Case{"pad_x", PadStyle::Nintendo, {"img/glyph_nintendo_x.png", "", 16}, "X"},
           Case{"pad_start", PadStyle::Nintendo, {"img/glyph_nintendo_start.png", "", 16}, "+"},
           Case{"pad_back", PadStyle::PlayStation, {"img/glyph_ps_back.png", "", 16}, "Share"},
           Case{"pad_left", PadStyle::Nintendo, {"img/glyph_dpad_left.png", "", 16}, "D-pad left"},
           Case{"stick_up", PadStyle::Xbox, {"img/glyph_stick_up.png", "", 16}, "Stick up"},
           Case{"", PadStyle::Xbox, {}, "-"},
       }) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(padGlyph(c.input, c.style), c.glyph);
    EXPECT_EQ(padText(c.input, c.style), c.text);
  }
  EXPECT_EQ(keyGlyph("x"), (Glyph{"img/glyph_key.png", "X", 16}));
  EXPECT_EQ(keyGlyph("escape"), (Glyph{"img/glyph_key_wide.png", "Esc", 36}));
  EXPECT_EQ(keyGlyph("left_shift").caption, "Left shift");
  EXPECT_EQ(keyGlyph(""), Glyph{});
  EXPECT_EQ(padGlyph("x", PadStyle::Xbox), Glyph{});  // a key is no pad button
}

TEST(Glyphs, SdlsControllerTypeGivesThePadsFamily) {
  struct Case {
    SDL_GameControllerType type;
    PadStyle style;
  };
  for (const Case& c : {
           Case{SDL_CONTROLLER_TYPE_PS3, PadStyle::PlayStation},
           Case{SDL_CONTROLLER_TYPE_PS4, PadStyle::PlayStation},
           Case{SDL_CONTROLLER_TYPE_PS5, PadStyle::PlayStation},
           Case{SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO, PadStyle::Nintendo},
           Case{SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_PAIR, PadStyle::Nintendo},
           Case{SDL_CONTROLLER_TYPE_XBOXONE, PadStyle::Xbox},
           Case{SDL_CONTROLLER_TYPE_GOOGLE_STADIA, PadStyle::Xbox},  // others: Xbox-style
           Case{SDL_CONTROLLER_TYPE_VIRTUAL, PadStyle::Xbox},
           Case{SDL_CONTROLLER_TYPE_UNKNOWN, PadStyle::Xbox},
       }) {
    EXPECT_EQ(eng::SdlInput::padStyle(c.type), c.style) << c.type;
  }
}

/// The first group under `root` named `name`.
void collectFirst(eng::DisplayObject& root, const std::string& name, const eng::Group*& found) {
  if (found) return;
  if (root.myName == name) found = dynamic_cast<const eng::Group*>(&root);
  if (auto* g = dynamic_cast<eng::Group*>(&root))
    for (const auto& child : g->children()) collectFirst(*child, name, found);
}

class ScreenGlyphs : public ::testing::Test {
 protected:
  void SetUp() override { playToResult(data.path(), kLevel1, "fase1-win"); }
  void open(const std::string& settingsFile = "") {
    if (!settingsFile.empty()) writeText(data / "settings.json", settingsFile);
    t = gameOn(data.path(), "mapaFases");
    renderer = eng::Renderer::offscreen(t->engine().assets, t->engine().fonts, 1);
    t->engine().sdlInput().open(t->engine());
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      t->engine().sdlInput().pump(t->engine(), *renderer);
      t->frames(1);
    }
  }
  /// Presses and lets go a button that only moves the map's focus.
  void pressOn(eng::test::VirtualPad& pad) {
    pad.button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
    frames(2);
    pad.button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
    frames(2);
  }
  /// The picture and the caption of level 1's watch glyph.
  std::pair<std::string, std::string> watchGlyph() {
    const auto* g = dynamic_cast<const eng::Group*>(named(*t, "watchKey.mundo01.fase1"));
    if (!g || g->children().empty()) return {};
    const auto* image = dynamic_cast<const eng::Image*>(g->children()[0].get());
    const auto* text =
        g->children().size() > 1 ? dynamic_cast<const eng::Text*>(g->children()[1].get()) : nullptr;
    return {image ? image->file() : "", text ? text->text() : ""};
  }

  TempDir data;
  std::unique_ptr<TestGame> t;
  std::unique_ptr<eng::Renderer> renderer;
};

// The badge's glyph is the watch action's binding on the device that sent the last input: the
// pad's own face for its family (Xbox-style for a pad SDL cannot name), the key cap again after
// a key.
TEST_F(ScreenGlyphs, TheWatchGlyphFollowsTheDeviceLastUsed) {
  open();
  frames(2);
  using Pair = std::pair<std::string, std::string>;
  EXPECT_EQ(watchGlyph(), (Pair{"img/glyph_key.png", "X"}));
  struct Case {
    Uint16 vendor, product;
    const char* image;
  };
  for (const Case& c : {
           Case{0x054c, 0x05c4, "img/glyph_ps_square.png"},   // a DualShock 4
           Case{0x057e, 0x2009, "img/glyph_nintendo_x.png"},  // a Switch Pro pad
           Case{0x045e, 0x02ea, "img/glyph_xbox_x.png"},      // an Xbox One pad
           Case{0, 0, "img/glyph_xbox_x.png"},                // a pad of no known maker
       }) {
    SCOPED_TRACE(c.image);
    eng::test::VirtualPad pad(false, c.vendor, c.product);
    ASSERT_TRUE(pad.attached()) << SDL_GetError();
    frames(1);
    pressOn(pad);
    EXPECT_EQ(watchGlyph(), (Pair{c.image, ""}));
    t->engine().playerKey("down", eng::KeyPhase::Down);
    t->engine().playerKey("down", eng::KeyPhase::Up);
    frames(1);
    EXPECT_EQ(watchGlyph(), (Pair{"img/glyph_key.png", "X"}));
    pad.unplug();
    frames(1);
  }
}

// The player's own bindings show: watch moved to Q and to the pad's Y.
TEST_F(ScreenGlyphs, TheGlyphShowsThePlayersOwnBinding) {
  open(R"({"keys":{"watch":["q",""]},"pad":{"watch":["pad_y",""],"retry":["pad_x",""]}})");
  frames(2);
  using Pair = std::pair<std::string, std::string>;
  EXPECT_EQ(watchGlyph(), (Pair{"img/glyph_key.png", "Q"}));
  eng::test::VirtualPad pad(false, 0x054c, 0x05c4);
  ASSERT_TRUE(pad.attached()) << SDL_GetError();
  frames(1);
  pressOn(pad);
  EXPECT_EQ(watchGlyph(), (Pair{"img/glyph_ps_triangle.png", ""}));
}

// The settings' pages: keys as their caps, the pad's buttons as the family in the player's hands
// draws and names them.
TEST_F(ScreenGlyphs, TheSettingsPagesShowCapsAndThePadsOwnButtons) {
  t = gameOn(data.path(), "mainMenu");
  renderer = eng::Renderer::offscreen(t->engine().assets, t->engine().fonts, 1);
  t->engine().sdlInput().open(t->engine());
  t->tap(mainMenu::kSettings.x, mainMenu::kSettings.y);
  SettingsMenu& menu = t->game().settingsMenu;
  ASSERT_TRUE(menu.isOpen());
  auto glyphOf = [&](const std::string& button) -> std::pair<std::string, std::string> {
    const eng::Group* g = nullptr;
    collectFirst(t->engine().stage.overlay(), button + ".glyph", g);
    collectFirst(t->engine().stage.sceneGroup(), button + ".glyph", g);
    if (!g || g->children().empty()) return {};
    const auto* image = dynamic_cast<const eng::Image*>(g->children()[0].get());
    const auto* text =
        g->children().size() > 1 ? dynamic_cast<const eng::Text*>(g->children()[1].get()) : nullptr;
    return {image ? image->file() : "", text ? text->text() : ""};
  };
  using Pair = std::pair<std::string, std::string>;
  const eng::Bounds keys = menu.button("keysPage")->contentBounds();
  t->tap((keys.xMin + keys.xMax) / 2, (keys.yMin + keys.yMax) / 2);
  EXPECT_EQ(glyphOf("key.jump.0"), (Pair{"img/glyph_key.png", "Up"}));
  EXPECT_EQ(glyphOf("key.back.0"), (Pair{"img/glyph_key_wide.png", "Esc"}));
  EXPECT_EQ(glyphOf("key.retry.1"), Pair{});  // an empty slot

  t->frames(1);
  const eng::Bounds done = menu.button("done")->contentBounds();
  t->tap((done.xMin + done.xMax) / 2, (done.yMin + done.yMax) / 2);
  const eng::Bounds pad = menu.button("padPage")->contentBounds();
  t->tap((pad.xMin + pad.xMax) / 2, (pad.yMin + pad.yMax) / 2);
  EXPECT_EQ(glyphOf("pad.jump.0"), (Pair{"img/glyph_xbox_a.png", ""}));
  EXPECT_EQ(menu.label("pad.jump.0"), "A");
  eng::test::VirtualPad ps(false, 0x054c, 0x05c4);
  ASSERT_TRUE(ps.attached()) << SDL_GetError();
  frames(1);
  pressOn(ps);
  EXPECT_EQ(glyphOf("pad.jump.0"), (Pair{"img/glyph_ps_cross.png", ""}));
  EXPECT_EQ(menu.label("pad.jump.0"), "Cross");
  EXPECT_EQ(menu.label("pad.back.1"), "Options");
}

}  // namespace
}  // namespace lumidor::test
