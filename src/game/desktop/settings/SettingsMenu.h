#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/display/Group.h"
#include "engine/display/Shapes.h"
#include "engine/display/Text.h"
#include "engine/input/Events.h"
#include "engine/render/Renderer.h"
#include "game/desktop/glyphs/Glyph.h"
#include "game/desktop/settings/Settings.h"

namespace eng {
class Engine;
}  // namespace eng

namespace lumidor {

class SettingsApplier;
class Sound;

/// The settings screen: a panel over the current screen (the main menu, or a level's pause
/// overlay, so the run stands still under it) with the music and effects volumes, fullscreen
/// or the window's size, the on-screen buttons, the banner, the ghost, the game speed, the
/// stick's dead zone, rumble, pausing on a lost focus, and pages for the keys and the pad's
/// buttons. While open it is the modal
/// layer and takes every key: the focus moves among its buttons, Enter or the gamepad's A presses,
/// Back closes. A key button waits for the next key pressed and puts its action on it; a click or a
/// gamepad button cancels the wait; a key it may not take is refused with the reason on the board,
/// and the wait goes on. Every change is saved and applied at once.
class SettingsMenu {
 public:
  SettingsMenu(eng::Engine& engine, Settings& settings, SettingsApplier& applier, Sound& sound)
      : engine_(engine), settings_(settings), applier_(applier), sound_(sound) {}

  /// Builds the panel on top of `parent` (a scene's overlay group); `closed` runs once it has
  /// closed. Opening an open panel does nothing.
  void open(eng::Group& parent, std::function<void()> closed = {});
  void close();
  bool isOpen() const { return panel_.get() != nullptr; }

  /// A button while open, by name: "musicDown", "musicUp", "effectsDown", "effectsUp",
  /// "fullscreen", "sizeDown", "sizeUp", "buttons.auto", "buttons.always", "buttons.never",
  /// "banner", "ghost", "speedDown", "speedUp", "deadZoneDown", "deadZoneUp", "rumble",
  /// "pauseOnFocusLoss", "keysPage", "padPage", "done"; on the keys' page "key.ACTION.SLOT"
  /// ("key.jump.0", "key.watch.1"), "resetKeys", "done"; on the pad's page "pad.ACTION.SLOT",
  /// "resetPad", "done". Null when closed or unknown.
  eng::DisplayObject* button(const std::string& name) const;
  /// The pad action and slot waiting for a new button, if any.
  std::optional<std::pair<PadAction, int>> padWaitingFor() const { return padWaiting_; }
  /// The action and slot waiting for a new key, if any.
  std::optional<std::pair<KeyAction, int>> waitingFor() const { return waiting_; }
  /// The text shown on a button ("" when none).
  std::string label(const std::string& name) const;
  /// The line at the foot of the board (what a waiting key button wants, why a key was
  /// refused).
  std::string hint() const;

  /// Window sizes the size buttons step through.
  static constexpr int kSizes[][2] = {{480, 320},  {720, 480},  {960, 640},
                                      {1200, 800}, {1440, 960}, {1920, 1280}};
  static constexpr int kVolumeStep = 10;
  /// The next offered size after a window `width` wide, one step up (delta > 0) or down, among
  /// those that fit `room` (the display's usable area, when known); nothing past the ends.
  static std::optional<eng::WindowSize> nextSize(int width, int delta,
                                                 std::optional<eng::WindowSize> room);

 private:
  struct Button {
    std::string name;
    eng::Ref<eng::RoundedRect> face;
    eng::Ref<eng::Text> text;
    std::function<void()> act;
    eng::Ref<eng::Group> glyph;  // a key's or a pad button's picture, on the slots' pages
  };
  void build(eng::Group& panel);
  enum class Page { Main, Keys, Pad };
  /// Puts a page on the board (the one there goes).
  void showPage(Page page);
  void buildMainPage(eng::Group& page);
  /// The keys' page or the pad's: each action's two inputs, Reset and Done.
  void buildSlotsPage(eng::Group& page, bool pad);
  void addButton(eng::Group& panel, const std::string& name, float cx, float cy, float w,
                 std::function<void()> act);
  void addVolumeRow(eng::Group& panel, const char* name, float y, bool music);
  eng::Text& addText(eng::Group& panel, const std::string& text, float left, float cy, float size);
  Button* find(const std::string& name);
  const Button* find(const std::string& name) const;
  void setLabel(const std::string& name, const std::string& text, bool selected = false);
  /// A slot's button: its input's name, and its glyph (a key's cap over the name, a pad's
  /// button beside it).
  void showSlot(const std::string& name, const std::string& text, const Glyph& glyph, bool onCap,
                bool waiting);
  /// Shows what the settings hold now.
  void refresh();
  /// A setting changed: save it, put it to work, show it.
  void changed();
  void stepVolume(bool music, int delta);
  void stepSize(int delta);
  void stepGameSpeed(int steps);
  void stepDeadZone(int steps);
  void waitForKey(KeyAction action, int slot);
  bool onKey(const eng::KeyEvent& e);

  eng::Engine& engine_;
  Settings& settings_;
  SettingsApplier& applier_;
  Sound& sound_;
  eng::Ref<eng::Group> panel_;
  eng::Ref<eng::DisplayObject> previousModal_, previousFocus_;
  std::vector<Button> buttons_;
  eng::Ref<eng::Rect> musicBar_, effectsBar_;
  eng::Ref<eng::Text> musicText_, effectsText_, sizeText_, speedText_, deadZoneText_, hint_;
  std::optional<std::pair<KeyAction, int>> waiting_;     // a key button waiting, and its slot
  std::optional<std::pair<PadAction, int>> padWaiting_;  // a pad button waiting, and its slot
  eng::Ref<eng::Group> page_;
  Page pageShown_ = Page::Main;
  eng::PadStyle styleShown_ = eng::PadStyle::Xbox;  // the pad family the pad's page shows
  std::string refusal_;  // why the last key pressed for the waiting button was not taken
  std::function<void()> closed_;
  bool bannerWasShown_ = false;
};

}  // namespace lumidor
