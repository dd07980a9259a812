#include "game/classes/Sound.h"

#include <algorithm>

namespace lumidor {

namespace {
constexpr float kOverallVolume = 0.95f;
constexpr float kThemeVolume = 0.15f;
constexpr float kThemeMenuVolume = 0.25f;

// Stops what plays on `channel` and forgets the channel; nothing when none is kept.
void stopKept(eng::Audio& audio, eng::Channel& channel) {
  if (!channel) return;
  audio.stop(channel);
  channel = 0;
}
}  // namespace

eng::Channel Sound::playOnce(const char* file, bool stream) {
  int sound = stream ? audio_.loadStream(file) : audio_.loadSound(file);
  if (sound == 0) return 0;
  const eng::Channel channel = audio_.play(sound, 0);
  scaleEffect(channel);
  return channel;
}

void Sound::scaleEffect(eng::Channel channel, float own) {
  const float volume = own * effects_;
  // A new play starts at volume 1: only a real change is set (and logged).
  if (channel && volume != 1.0f) audio_.setChannelVolume(channel, volume);
}

void Sound::setVolumes(float music, float effects) {
  music_ = std::clamp(music, 0.0f, 1.0f);
  effects_ = std::clamp(effects, 0.0f, 1.0f);
  // What plays now follows at once; a paused theme keeps its place and gets the new volume.
  audio_.setChannelVolume(themeChannel, kThemeVolume * music_);
  audio_.setChannelVolume(themeMenuChannel, kThemeMenuVolume * music_);
  audio_.setChannelVolume(gearChannel, effects_);
  audio_.setChannelVolume(crushChannel, effects_);
}

void Sound::jump() {
  audio_.setVolume(kOverallVolume);
  playOnce("sounds/jump.ogg", true);
}

void Sound::preloadEffects() {
  struct Effect {
    const char* file;
    bool stream;
  };
  static constexpr Effect kEffects[] = {
      {"sounds/jump.ogg", true},      {"sounds/menuShowHide.ogg", false},
      {"sounds/gameover.ogg", false}, {"sounds/victory.ogg", false},
      {"sounds/getKey.ogg", false},   {"sounds/openGrad.ogg", false},
      {"sounds/saw.ogg", false},      {"sounds/arg.ogg", false},
      {"sounds/fish.ogg", false}};
  for (const Effect& e : kEffects) audio_.preload(e.file, e.stream);
}

void Sound::showHide() { playOnce("sounds/menuShowHide.ogg", false); }

void Sound::clickDefault() {
  audio_.setVolume(kOverallVolume);
  playOnce("sounds/menuShowHide.ogg", false);
}

void Sound::playThemeMenu() {
  themeMenu = audio_.loadSound("sounds/themeMenu.ogg");
  themeMenuChannel = themeMenu ? audio_.play(themeMenu, -1) : 0;
  // Channel 0 would be the overall volume: only a real channel gets the theme's volume.
  if (themeMenuChannel) audio_.setVolume(kThemeMenuVolume * music_, themeMenuChannel);
}

void Sound::playTheme() {
  // A theme already playing goes on: the field then holds only the newer copy.
  theme = audio_.loadStream("sounds/theme.ogg");
  themeChannel = theme ? audio_.play(theme, -1) : 0;
  if (themeChannel) audio_.setVolume(kThemeVolume * music_, themeChannel);
}

void Sound::playGameover() {
  audio_.setVolume(kOverallVolume);
  playOnce("sounds/gameover.ogg", false);
}

void Sound::playVictory() { playOnce("sounds/victory.ogg", false); }
void Sound::playGetKey() { playOnce("sounds/getKey.ogg", false); }
void Sound::playOpenGrad() { playOnce("sounds/openGrad.ogg", false); }
void Sound::playFish() { playOnce("sounds/fish.ogg", false); }

void Sound::playGear() {
  // One saw loop at a time: a level entered again does not start a second copy.
  stopGear();
  gear = audio_.loadSound("sounds/saw.ogg");
  gearChannel = gear ? audio_.play(gear, -1) : 0;
  scaleEffect(gearChannel);
}

void Sound::playCrush() {
  crush = audio_.loadSound("sounds/arg.ogg");
  crushChannel = crush ? audio_.play(crush, 0) : 0;
  scaleEffect(crushChannel);
}

void Sound::stopThemeMenu() { stopKept(audio_, themeMenuChannel); }

void Sound::stopTheme() { stopKept(audio_, themeChannel); }

void Sound::pauseTheme() {
  if (themeChannel) audio_.pause(themeChannel);
}

void Sound::resumeTheme() {
  if (themeChannel) audio_.resume(themeChannel);
}

void Sound::stopGear() { stopKept(audio_, gearChannel); }

void Sound::pauseGear() {
  if (gearChannel && audio_.isPlaying(gearChannel)) audio_.pause(gearChannel);
}

void Sound::resumeGear() {
  if (gearChannel && audio_.isPaused(gearChannel)) audio_.resume(gearChannel);
}

void Sound::stopCrush() { stopKept(audio_, crushChannel); }

void Sound::pauseAll() {
  stopTheme();
  stopThemeMenu();
  flagPauseAll = true;
}

}  // namespace lumidor
