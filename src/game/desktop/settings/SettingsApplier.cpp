/*
 * Carries the values held in Settings to the engine and Sound, where they take effect.
 * Construction applies them all once, with the command line's options on top; later a caller
 * changes Settings first, then calls the method for that part. The window callback runs the other
 * way, from the engine into Settings and its file.
 */
#include "game/desktop/settings/SettingsApplier.h"

#include "engine/App.h"
#include "engine/input/Input.h"
#include "engine/system/Banner.h"
#include "game/classes/Sound.h"
#include "game/desktop/keyBindings.h"
#include "game/desktop/settings/Settings.h"

namespace lumidor {

namespace {
eng::WindowMode savedMode(const Settings& s) {
  return {s.fullscreen(), s.windowWidth(), s.windowHeight()};
}
}  // namespace

SettingsApplier::SettingsApplier(eng::Engine& engine, Settings& settings, Sound& sound,
                                 bool bannersFlag)
    : engine_(engine), settings_(settings), sound_(sound), bannersFlag_(bannersFlag) {
  // Has to precede change(), whose gameSpeed() reads the speed back from settings_.
  if (engine_.options.gameSpeed) settings_.setGameSpeedForRun(*engine_.options.gameSpeed);
  change();
  banner();

  // The overrides go into this local copy, so settings_ keeps the saved window.
  eng::WindowMode mode = savedMode(settings_);
  if (engine_.options.fullscreen) mode.fullscreen = *engine_.options.fullscreen;
  if (engine_.options.windowSize) {
    mode.width = engine_.options.windowSize->first;
    mode.height = engine_.options.windowSize->second;
  }
  // The handler is assigned after this call, so a change reported during it does not reach that
  // handler.
  engine_.setWindowMode(mode);
  // A window the player resized or turned fullscreen (F11) opens that way next time.
  engine_.onWindowChanged = [this](const eng::WindowMode& now) {
    settings_.setFullscreen(now.fullscreen);
    settings_.setWindowSize(now.width, now.height);
    settings_.save();
  };
}

void SettingsApplier::volumes() {
  sound_.setVolumes(static_cast<float>(settings_.musicVolume()) / 100.0f,
                    static_cast<float>(settings_.effectsVolume()) / 100.0f);
}

// Reads only the saved mode, so a call drops the command line's window overrides.
void SettingsApplier::window() { engine_.setWindowMode(savedMode(settings_)); }

void SettingsApplier::keys() {
  engine_.input.setBindings(keyBindings(settings_));
  // Percent becomes a fraction: 35 gives 0.35.
  engine_.setStickDeadZone(static_cast<float>(settings_.stickDeadZone()) / 100.0f);
}

void SettingsApplier::onScreenButtons() {
  eng::ControlsShown shown = eng::ControlsShown::UnlessKeys;
  switch (settings_.onScreenButtons()) {
    case OnScreenButtons::Auto:
      break;
    case OnScreenButtons::Always:
      shown = eng::ControlsShown::Always;
      break;
    case OnScreenButtons::Never:
      shown = eng::ControlsShown::Never;
      break;
  }
  engine_.input.setControlsShown(shown);
}

// With the flag set, turning the setting off does not disable the banner.
void SettingsApplier::banner() { engine_.banner.setEnabled(bannersFlag_ || settings_.banners()); }

void SettingsApplier::gameSpeed() { engine_.setGameSpeed(settings_.gameSpeed()); }

void SettingsApplier::change() {
  volumes();
  keys();
  onScreenButtons();
  gameSpeed();
}

}  // namespace lumidor
