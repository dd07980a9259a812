/*
 * Carries the values in game.settings to the sound, the input, the window and the banner. The
 * functions read the settings at the moment of the call, so change the settings first and apply
 * afterwards. applySettings runs the full set, then installs a callback through which data flows
 * back, from the window into the settings.
 */
#include "game/desktop/settings/settingsApply.h"

#include "engine/input/Input.h"
#include "engine/system/Banner.h"
#include "game/Game.h"
#include "game/classes/Sound.h"
#include "game/desktop/keyBindings.h"
#include "game/desktop/settings/Settings.h"

namespace lumidor {

void applyVolumes(Game& game) {
  // Volumes are stored as percentages and handed over as fractions: 70 becomes 0.7.
  const Settings& s = *game.settings;
  game.sound->setVolumes(static_cast<float>(s.musicVolume()) / 100.0f,
                         static_cast<float>(s.effectsVolume()) / 100.0f);
}

namespace {
eng::WindowMode savedMode(const Settings& s) {
  return {s.fullscreen(), s.windowWidth(), s.windowHeight()};
}
}  // namespace

void applyWindow(Game& game) { game.engine.setWindowMode(savedMode(*game.settings)); }

void applyKeys(Game& game) { game.engine.input.setBindings(keyBindings(game.settings->keys())); }

void applyOnScreenButtons(Game& game) {
  eng::ControlsShown shown = eng::ControlsShown::UnlessKeys;
  switch (game.settings->onScreenButtons()) {
    case OnScreenButtons::Auto:
      break;
    case OnScreenButtons::Always:
      shown = eng::ControlsShown::Always;
      break;
    case OnScreenButtons::Never:
      shown = eng::ControlsShown::Never;
      break;
  }
  game.engine.input.setControlsShown(shown);
}

void applyBanner(Game& game) { game.ads.setEnabled(game.banners || game.settings->banners()); }

// Leaves the window alone, so changing a volume cannot put the saved size over one given on the
// command line.
void applySettingsChange(Game& game) {
  applyVolumes(game);
  applyKeys(game);
  applyOnScreenButtons(game);
}

void applySettings(Game& game) {
  applySettingsChange(game);
  applyBanner(game);

  eng::Engine& engine = game.engine;
  eng::WindowMode mode = savedMode(*game.settings);
  // The overrides alter only this local copy, each independently: a given size of 720 by 480 keeps
  // the saved fullscreen choice.
  if (engine.options.fullscreen) mode.fullscreen = *engine.options.fullscreen;
  if (engine.options.windowSize) {
    mode.width = engine.options.windowSize->first;
    mode.height = engine.options.windowSize->second;
  }
  // Comes before the callback is assigned, so a change reported during this call does not reach
  // it.
  engine.setWindowMode(mode);
  // A window the player resized or turned fullscreen (F11) opens that way next time.
  engine.onWindowChanged = [&game](const eng::WindowMode& now) {
    // The callback holds game by reference, so game must outlive any call to it.
    Settings& settings = *game.settings;
    settings.setFullscreen(now.fullscreen);
    settings.setWindowSize(now.width, now.height);
    settings.save();
  };
}

}  // namespace lumidor
