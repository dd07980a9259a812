#pragma once

namespace eng {
class Engine;
}  // namespace eng

namespace lumidor {

class Settings;
class Sound;

/// Puts the player's settings to work: at once when built (boot), and again, in parts, after
/// the settings screen or a watched run changed them. The command line's --fullscreen and
/// --window win over the saved window for the run, and --game-speed over the saved speed; the
/// player's own changes to the window (a resize, F11) are remembered from then on.
class SettingsApplier {
 public:
  /// `bannersFlag`: the run was started with --banners.
  SettingsApplier(eng::Engine& engine, Settings& settings, Sound& sound, bool bannersFlag);

  /// Everything but the window and the banner (the settings screen, after a change).
  void change();
  /// How fast the frames come in a window.
  void gameSpeed();
  /// Music and effects volumes of Sound.
  void volumes();
  /// The player's keys into the one table every key goes through (with whether a lost focus
  /// pauses), and the stick's dead zone.
  void keys();
  /// Fullscreen or the window's size, as the settings say (the settings screen).
  void window();
  /// When the on-screen buttons are drawn: automatic, always or never.
  void onScreenButtons();
  /// The house banner is drawn when the player turned it on or the run was started with
  /// --banners; every banner request is traced either way.
  void banner();

 private:
  eng::Engine& engine_;
  Settings& settings_;
  Sound& sound_;
  bool bannersFlag_;
};

}  // namespace lumidor
