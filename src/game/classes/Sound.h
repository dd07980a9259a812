#pragma once

#include "engine/audio/Audio.h"

namespace lumidor {

/// Every music theme and sound effect of the game. Each operation names its own file, load
/// mode, looping and volume; channel fields are 0 while empty. Stopping, pausing or resuming
/// an empty field does nothing.
class Sound {
 public:
  explicit Sound(eng::Audio& audio) : audio_(audio) {}

  /// Loads every effect a level may play, so its first play costs its frame nothing (the
  /// sound log still shows each load where the game asks for it).
  void preloadEffects();

  // Effects and themes.
  void jump();           ///< "sounds/jump.ogg", stream, once; overall volume 0.95 first
  void showHide();       ///< "sounds/menuShowHide.ogg", whole, once
  void clickDefault();   ///< "sounds/menuShowHide.ogg", whole, once; overall volume 0.95 first
  void playThemeMenu();  ///< "sounds/themeMenu.ogg", whole, forever; channel at 0.25
  void playTheme();      ///< "sounds/theme.ogg", stream, forever; channel at 0.15
  void playGameover();   ///< "sounds/gameover.ogg", whole, once; overall volume 0.95 first
  void playVictory();    ///< "sounds/victory.ogg"
  void playGetKey();     ///< "sounds/getKey.ogg"
  void playOpenGrad();   ///< "sounds/openGrad.ogg"
  void playGear();       ///< "sounds/saw.ogg", forever, kept in gearChannel (one loop at a time)
  void playCrush();      ///< "sounds/arg.ogg", once, kept in crushChannel
  void playFish();       ///< "sounds/fish.ogg"

  // Controls.
  void stopThemeMenu();
  void stopTheme();
  void pauseTheme();  ///< keeps themeChannel
  void resumeTheme();
  void stopGear();
  /// The saw loop stands while the level is paused (a sound is not frozen with the level);
  /// each does nothing when there is nothing to pause or resume.
  void pauseGear();
  void resumeGear();
  void stopCrush();
  /// stopTheme, stopThemeMenu, then raises flagPauseAll (never lowered again).
  void pauseAll();

  // The player's volumes, 0 to 1: music scales the themes' own channel volumes (0.15, 0.25),
  // effects every other sound's channel. Applied at once to what plays, and to every later
  // play. At 1 an effect's channel keeps the volume 1 it starts with, and nothing is set.
  void setVolumes(float music, float effects);
  float musicVolume() const { return music_; }
  float effectsVolume() const { return effects_; }
  /// Puts an effect's channel at the effects volume (the splash plays its own sound).
  void scaleEffect(eng::Channel channel, float own = 1.0f);

  int theme = 0;  ///< loaded sound handles (0: none yet)
  eng::Channel themeChannel = 0;
  int themeMenu = 0;
  eng::Channel themeMenuChannel = 0;
  int gear = 0;
  eng::Channel gearChannel = 0;
  int crush = 0;
  eng::Channel crushChannel = 0;
  bool flagPauseAll = false;

 private:
  eng::Channel playOnce(const char* file, bool stream);
  eng::Audio& audio_;
  float music_ = 1.0f;
  float effects_ = 1.0f;
};

}  // namespace lumidor
