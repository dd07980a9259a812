/*
 * Checks what the Sound service leaves in the audio engine's log and which channel numbers it
 * keeps in its own fields. A table of cases drives one parameterized test, which clears the log,
 * makes a single play call and walks the entries in order. The SoundControl tests then stop,
 * pause, resume or replay through the kept channels, where 0 stands for an empty field. Those all
 * run on the booted game of ServiceTest, while the last test builds its own game over a folder
 * without sounds.
 */
#include "game/classes/Sound.h"

#include <gtest/gtest.h>

#include <ostream>

#include "ServiceTest.h"
#include "support/ParamName.h"

namespace lumidor {
namespace {

using test::ServiceTest;

// One play method and the log it must produce: an optional overall volume, then load, then play,
// then an optional channel volume. The jump row expects volume, load, play; the playTheme row
// expects load, play, volume.
struct PlayCase {
  const char* name;
  void (Sound::*play)();
  const char* file;
  bool stream;
  int loops;
  bool overallFirst;          // the overall volume set to 0.95 before playing
  float channelVolume;        // 0: the channel's volume is left alone
  eng::Channel Sound::*kept;  // the field that keeps the channel, or null
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PlayCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const PlayCase& c, std::ostream* os) { *os << c.name; }

const std::vector<PlayCase> kPlays = {
    {"jump", &Sound::jump, "sounds/jump.ogg", true, 0, true, 0, nullptr},
    {"showHide", &Sound::showHide, "sounds/menuShowHide.ogg", false, 0, false, 0, nullptr},
    {"clickDefault", &Sound::clickDefault, "sounds/menuShowHide.ogg", false, 0, true, 0, nullptr},
    {"playThemeMenu", &Sound::playThemeMenu, "sounds/themeMenu.ogg", false, -1, false, 0.25f,
     &Sound::themeMenuChannel},
    {"playTheme", &Sound::playTheme, "sounds/theme.ogg", true, -1, false, 0.15f,
     &Sound::themeChannel},
    {"playGameover", &Sound::playGameover, "sounds/gameover.ogg", false, 0, true, 0, nullptr},
    {"playVictory", &Sound::playVictory, "sounds/victory.ogg", false, 0, false, 0, nullptr},
    {"playGetKey", &Sound::playGetKey, "sounds/getKey.ogg", false, 0, false, 0, nullptr},
    {"playOpenGrad", &Sound::playOpenGrad, "sounds/openGrad.ogg", false, 0, false, 0, nullptr},
    {"playGear", &Sound::playGear, "sounds/saw.ogg", false, -1, false, 0, &Sound::gearChannel},
    {"playCrush", &Sound::playCrush, "sounds/arg.ogg", false, 0, false, 0, &Sound::crushChannel},
    {"playFish", &Sound::playFish, "sounds/fish.ogg", false, 0, false, 0, nullptr},
};

// ServiceTest is built anew for each row, so no channel or overall volume carries over from one
// case to the next.
class SoundPlay : public ServiceTest, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(SoundPlay, LoadsPlaysAndSetsItsVolume) {
  const PlayCase& c = GetParam();
  Sound& sound = game().sound;
  eng::Audio& audio = *engine().audio;
  // Booting may already have logged calls; clearing here makes entry 0 the first call of the
  // method under test.
  audio.clearLog();
  (sound.*c.play)();

  std::vector<eng::AudioCall> calls = audio.log();
  std::size_t i = 0;
  if (c.overallFirst) {
    ASSERT_GT(calls.size(), i);
    EXPECT_EQ(calls[i].op, "volume");
    EXPECT_TRUE(calls[i].master);
    EXPECT_FLOAT_EQ(calls[i].volume, 0.95f);
    ++i;
  }
  // This has to be an ASSERT, because the checks below index calls[i] and calls[i + 1] and would
  // read past the end of a shorter log.
  ASSERT_GE(calls.size(), i + 2);
  EXPECT_EQ(calls[i].op, "load");
  EXPECT_EQ(calls[i].file, c.file);
  EXPECT_EQ(calls[i].stream, c.stream);
  EXPECT_EQ(calls[i + 1].op, "play");
  EXPECT_EQ(calls[i + 1].loops, c.loops);
  const eng::Channel ch = calls[i + 1].channel;
  // 0 is what an empty channel field holds, so a sound that really plays must have a number above
  // it.
  EXPECT_GT(ch, 0);
  i += 2;
  if (c.channelVolume > 0) {
    ASSERT_GT(calls.size(), i);
    EXPECT_EQ(calls[i].op, "volume");
    EXPECT_EQ(calls[i].channel, ch);
    EXPECT_FLOAT_EQ(calls[i].volume, c.channelVolume);
    ++i;
  }
  // i has counted the expected entries, so equality also rejects extra calls: 2 for playFish, 3
  // for jump (1 + 2) and 3 for playTheme (2 + 1).
  EXPECT_EQ(calls.size(), i);
  if (c.kept) {
    EXPECT_EQ(sound.*c.kept, ch);
  }
  // A volume meant for one channel must not leak into the overall one: after playTheme the channel
  // is at 0.15 and the master still at 1.
  if (!c.overallFirst) {
    EXPECT_FLOAT_EQ(audio.masterVolume(), 1.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(Operations, SoundPlay, ::testing::ValuesIn(kPlays),
                         eng::test::PrintedName());

class SoundControl : public ServiceTest {
 protected:
  Sound& sound() { return game().sound; }
  eng::Audio& audio() { return *engine().audio; }
};

TEST_F(SoundControl, AfterTheFirstClickTheThemePlaysAt95Times15) {
  sound().clickDefault();
  sound().playTheme();
  EXPECT_FLOAT_EQ(audio().masterVolume() * audio().volume(sound().themeChannel), 0.95f * 0.15f);
}

// playTheme overwrites the kept channel without stopping the old one, so stopTheme reaches the
// second copy only, then empties the field.
TEST_F(SoundControl, ASecondPlayThemeLeavesTwoCopiesAndKeepsTheNewerChannel) {
  sound().playTheme();
  const eng::Channel first = sound().themeChannel;
  sound().playTheme();
  const eng::Channel second = sound().themeChannel;
  EXPECT_NE(first, second);
  EXPECT_TRUE(audio().isPlaying(first));
  EXPECT_TRUE(audio().isPlaying(second));
  sound().stopTheme();
  EXPECT_TRUE(audio().isPlaying(first));  // only the kept one stops
  EXPECT_FALSE(audio().isPlaying(second));
  EXPECT_EQ(sound().themeChannel, 0);
}

// Unlike a stop, a pause must not empty the field: resumeTheme finds the paused channel through
// it.
TEST_F(SoundControl, PauseAndResumeKeepTheSameChannel) {
  sound().playTheme();
  const eng::Channel ch = sound().themeChannel;
  sound().pauseTheme();
  EXPECT_EQ(sound().themeChannel, ch);
  EXPECT_TRUE(audio().isPaused(ch));
  sound().resumeTheme();
  EXPECT_FALSE(audio().isPaused(ch));
  EXPECT_TRUE(audio().isPlaying(ch));
}

// Nothing has been played yet, so the fields are empty and no call may reach the audio engine, not
// even a stop on channel 0.
TEST_F(SoundControl, StopPauseOrResumeWithAnEmptyFieldDoesNothing) {
  audio().clearLog();
  sound().stopTheme();
  sound().stopThemeMenu();
  sound().pauseTheme();
  sound().resumeTheme();
  sound().stopGear();
  sound().stopCrush();
  EXPECT_TRUE(audio().log().empty());
}

TEST_F(SoundControl, ReenteringTheMenuRestartsItsThemeOnANewChannel) {
  sound().playThemeMenu();
  const eng::Channel old = sound().themeMenuChannel;
  audio().clearLog();
  sound().stopThemeMenu();
  sound().playThemeMenu();
  // Stopped, then played again from its start (the freed channel number may come back).
  const auto& calls = audio().log();
  // Stop, load, play and the channel volume, in that order. The volume is set again because it
  // belongs to the new play.
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].op, "stop");
  EXPECT_EQ(calls[0].channel, old);
  EXPECT_EQ(calls[2].op, "play");
  EXPECT_EQ(calls[2].file, "sounds/themeMenu.ogg");
  EXPECT_EQ(calls[2].channel, sound().themeMenuChannel);
  EXPECT_EQ(calls[3].op, "volume");
  EXPECT_FLOAT_EQ(audio().volume(sound().themeMenuChannel), 0.25f);
}

TEST_F(SoundControl, PauseAllStopsBothThemesAndRaisesTheFlag) {
  sound().playTheme();
  sound().playThemeMenu();
  // Copied before pauseAll, which sets both fields to 0; afterwards the old channels could not be
  // asked for.
  const eng::Channel theme = sound().themeChannel, menu = sound().themeMenuChannel;
  sound().pauseAll();
  EXPECT_EQ(sound().themeChannel, 0);
  EXPECT_EQ(sound().themeMenuChannel, 0);
  EXPECT_FALSE(audio().isPlaying(theme));
  EXPECT_FALSE(audio().isPlaying(menu));
  EXPECT_TRUE(sound().flagPauseAll);
  sound().playThemeMenu();
  EXPECT_TRUE(sound().flagPauseAll);  // never lowered again
}

// Uses a Sound of its own on the engine of a game that is never booted. Both plays fail and leave
// the field at 0, but the file is named in the log only at the first.
TEST(SoundMissing, AMissingFileLogsOncePlaysNothingAndTouchesNoVolume) {
  test::TempDir assets;  // no sounds at all
  test::TestGame t(test::TestGameOptions{.seed = 1, .dataDir = {}, .assetDir = assets.path()});
  Sound sound(*t.engine().audio);
  sound.playTheme();
  sound.playTheme();
  EXPECT_EQ(sound.themeChannel, 0);
  EXPECT_FLOAT_EQ(t.engine().audio->masterVolume(), 1.0f);
  int lines = 0;
  // Each comparison adds 1 or 0, so this counts the log lines that name the file.
  for (const auto& l : t.logLines()) lines += l.find("sounds/theme.ogg") != std::string::npos;
  EXPECT_EQ(lines, 1);
  sound.stopTheme();  // still empty: nothing to stop
}

}  // namespace
}  // namespace lumidor
