#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/display/DisplayObject.h"
#include "engine/display/Group.h"
#include "engine/display/Image.h"
#include "engine/display/Shapes.h"
#include "engine/display/Text.h"
#include "engine/input/Events.h"

namespace eng {
class Engine;
}  // namespace eng

namespace lumidor {

class SceneFlow;
class SettingsMenu;
class Sound;
class timerManager;
struct SceneRecord;

/// What a level shows over its play field: the run clock, the pause button and overlay (with
/// the "back" key), and the banner. Its pieces go into the current scene's overlay group, so
/// they leave with the scene.
class DisplayInfo {
 public:
  /// The pause overlay's icons lead to the menus with the boot record `params`.
  DisplayInfo(eng::Engine& engine, timerManager& timerStash, Sound& sound,
              SettingsMenu& settingsMenu, SceneFlow& flow, std::shared_ptr<SceneRecord> params)
      : engine_(engine),
        timerStash_(timerStash),
        sound_(sound),
        settingsMenu_(settingsMenu),
        flow_(flow),
        params_(std::move(params)) {}

  // Run clock.
  /// Sets `seconds` to `start` (or 0), shows the clock near the top right and starts its
  /// one-second tick through the timer stash.
  void showTime(std::optional<int> start = std::nullopt);
  int getTime() const { return seconds; }
  /// Whole seconds on the run clock; keeps its last value after the level ends.
  int seconds = 0;

  // Pause overlay.
  /// Builds the pause button and the hidden overlay; the overlay's return icon leads to
  /// `returnScene` with `params`. Registers the key listener: the "back" key opens and closes
  /// the overlay, "pause" (the window lost its focus) only opens it. Returns the pause button.
  eng::DisplayObject& pause(const std::string& returnScene);
  bool overlayShown() const;
  /// Shows the overlay and freezes the level under it (no step, no per-frame motion, no
  /// tweens, no timers, and the saw's loop paused); while shown it is the modal layer, so
  /// touches and the focus keys stay on its icons.
  void showOverlay();
  /// Hides the overlay; the level (and the saw's loop) resumes exactly where it stood.
  void hideOverlay();
  /// From now until the next pause(), the back key does not open the overlay but freezes the
  /// level under it and asks `question` with "Leave" and "Stay" (the safe answer, where the
  /// focus starts): Leave calls `leave`, Stay plays on.
  void askBeforeLeaving(std::string title, std::string question, std::function<void()> leave);

  // Banner.
  /// Initialises the banner service (harmless again) and shows a banner at x 0 and `y`.
  void showAds(float y = 0);

  // The pieces last built, for scenes and tests (null once their scene is gone).
  eng::Ref<eng::Text> clockText;
  /// A dark plate under the clock, so it reads over whatever parks there (level 1's gate).
  eng::Ref<eng::RoundedRect> clockBacking;
  std::array<eng::Ref<eng::Text>, 4> clockOutline;  ///< dark copies one point around the text
  eng::Ref<eng::Image> clockIcon;
  eng::Ref<eng::Image> pauseButton;
  eng::Ref<eng::Group> overlay;
  eng::Ref<eng::Image> resumeIcon, menuIcon, returnIcon, socialIcon, videoIcon, settingsIcon;

  // Where the pieces are drawn (content points, centres).
  static constexpr float kPauseX = 22, kPauseY = 22, kPauseSize = 40;
  static constexpr float kPanelWidth = 50, kIconW = 29, kIconH = 31;
  /// The return icon tops the side column, clear of the pause button (y 2 to 42).
  static constexpr float kReturnY = 70, kIconGap = 45;

 private:
  void tick();
  /// What the resume icon's touch does first: the stash's timers and the theme go on.
  void resumeRun();
  void askToLeave();
  struct LeaveQuestion {
    std::string title, question;
    std::function<void()> leave;
  };
  std::optional<LeaveQuestion> leaveQuestion_;
  eng::Engine& engine_;
  timerManager& timerStash_;
  Sound& sound_;
  SettingsMenu& settingsMenu_;
  SceneFlow& flow_;
  std::shared_ptr<SceneRecord> params_;
  std::string returnScene_;
};

}  // namespace lumidor
