// The player's music and effects volumes, from "settings.json" to the sound log.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ServiceTest.h"
#include "game/desktop/settings/Settings.h"
#include "game/desktop/settings/SettingsApplier.h"

namespace lumidor {
namespace {

/// The volume last set on `channel` in the sound log (-1: none).
float lastVolume(const eng::Audio& audio, eng::Channel channel) {
  float v = -1;
  for (const auto& c : audio.log())
    if (c.op == "volume" && !c.master && c.channel == channel) v = c.volume;
  return v;
}

class PlayerVolumes : public ::testing::Test {
 protected:
  PlayerVolumes()
      : t(test::TestGameOptions{
            .seed = 1, .dataDir = {}, .assetDir = test::makeSoundFolder(assets)}) {
    t.registerScene("test", [](eng::Group&, eng::Group&) {});
  }
  Sound& sound() { return t.game().sound; }
  eng::Audio& audio() { return *t.engine().audio; }

  test::TempDir assets;
  test::TestGame t;
};

TEST_F(PlayerVolumes, TheSavedVolumesScaleEveryChannelFromBootOn) {
  t.write(kSettingsFile, R"({"musicVolume":50,"effectsVolume":40})");
  t.boot("test");

  sound().playTheme();
  EXPECT_FLOAT_EQ(lastVolume(audio(), sound().themeChannel), 0.15f * 0.5f);
  sound().playThemeMenu();
  EXPECT_FLOAT_EQ(lastVolume(audio(), sound().themeMenuChannel), 0.25f * 0.5f);
  sound().playGear();
  EXPECT_FLOAT_EQ(lastVolume(audio(), sound().gearChannel), 0.4f);

  // A one-shot effect: played, then its channel at the effects volume, in the log and trace.
  audio().clearLog();
  sound().jump();
  const auto& calls = audio().log();
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_TRUE(calls[0].master);
  EXPECT_FLOAT_EQ(calls[0].volume, 0.95f);  // the overall volume stays the game's own
  EXPECT_EQ(calls[2].op, "play");
  EXPECT_EQ(calls[3].op, "volume");
  EXPECT_EQ(calls[3].channel, calls[2].channel);
  EXPECT_FLOAT_EQ(calls[3].volume, 0.4f);
  const auto traced = t.trace("sound").back();
  EXPECT_EQ(traced["op"], "volume");
  EXPECT_FLOAT_EQ(traced["volume"].get<float>(), 0.4f);
}

TEST_F(PlayerVolumes, AChangeReachesWhatPlaysAtOnce) {
  t.boot("test");
  sound().playTheme();
  sound().playGear();
  sound().pauseTheme();
  Settings& settings = t.game().settings;
  settings.setMusicVolume(20);
  settings.setEffectsVolume(0);
  t.game().settingsApplier.volumes();
  EXPECT_FLOAT_EQ(audio().volume(sound().themeChannel), 0.15f * 0.2f);
  EXPECT_FLOAT_EQ(audio().volume(sound().gearChannel), 0.0f);
  EXPECT_TRUE(audio().isPaused(sound().themeChannel));  // a paused theme stays paused
  sound().playVictory();
  EXPECT_FLOAT_EQ(lastVolume(audio(), audio().log().back().channel), 0.0f);
}

TEST_F(PlayerVolumes, AtFullVolumeTheLogIsTheGamesOwn) {
  t.boot("test");
  audio().clearLog();
  sound().playVictory();
  sound().playGear();
  for (const auto& c : audio().log()) EXPECT_NE(c.op, "volume");
}

}  // namespace
}  // namespace lumidor
