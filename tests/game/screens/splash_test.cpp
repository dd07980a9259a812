#include "game/screens/splash.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../../support/TestGame.h"
#include "game/classes/timerManager.h"

namespace lumidor {
namespace {

TEST(Splash, PlaysItsChimeOnAChannelAtNinetyFivePercent) {
  test::TestGame t;
  t.boot();
  ASSERT_EQ(t.sceneName(), "splash");
  const auto& log = t.engine().audio->log();
  eng::Channel chime = 0;
  for (const auto& c : log)
    if (c.op == "play" && c.file == "sounds/getKey.ogg") chime = c.channel;
  ASSERT_NE(chime, 0);
  EXPECT_FLOAT_EQ(t.engine().audio->volume(chime), 0.95f);
  // Its own channel, not the overall volume.
  EXPECT_FLOAT_EQ(t.engine().audio->masterVolume(), 1.0f);
}

TEST(Splash, HandsTheBootRecordToTheMenuWithAFadeAfterThreeSecondsWhateverIsTouched) {
  test::TestGame t;
  t.boot();
  const std::uint64_t entered = t.engine().frame();
  for (int i = 0; i < 40; ++i) t.tap(240, 160);  // 80 frames of tapping the picture
  t.key("focus_lost");                           // the window losing the focus is no key
  t.frames(1);
  EXPECT_EQ(t.sceneName(), "splash");
  ASSERT_TRUE(t.runUntil([&] { return t.sceneName() == "mainMenu"; }, 30));

  // 3000 ms of 30 frames a second after entry.
  EXPECT_EQ(t.engine().frame() - entered, 90u);
  const auto change = t.trace("scene").back();
  EXPECT_EQ(change["name"], "mainMenu");
  EXPECT_EQ(change["effect"], "fade");
  EXPECT_EQ(change["record"], (nlohmann::json{{"actualPhase", "mundo01.fase"}}));
  EXPECT_EQ(t.game().receivedRecord(), t.game().params);
  EXPECT_TRUE(t.logged("cleaned main menu"));
}

TEST(Splash, AKeyOrPadButtonSkipsToTheMenuAtOnce) {
  for (const char* input : {"enter", "space", "escape", "r", "pad_a", "pad_start", "f5"}) {
    SCOPED_TRACE(input);
    test::TestGame t;
    t.boot();
    t.frames(5);
    t.key(input);
    t.frames(1);
    ASSERT_EQ(t.sceneName(), "mainMenu");
    const auto change = t.trace("scene").back();
    EXPECT_EQ(change["effect"], "fade");
    EXPECT_EQ(t.game().receivedRecord(), t.game().params);
    // The press went with the splash: the menu stays, with no panel or question opened.
    t.key(input, eng::KeyPhase::Up);
    t.frames(100);
    EXPECT_EQ(t.sceneName(), "mainMenu");
    EXPECT_TRUE(t.trace("alert").empty());
  }
}

TEST(Splash, EnteredWithoutARecordHandsNoneOn) {
  test::TestGame t;
  t.boot("splash-by-name");  // unknown: boot stays nowhere, then by name to the splash
  t.gotoScene("splash");
  ASSERT_EQ(t.sceneName(), "splash");
  t.frames(91);
  ASSERT_EQ(t.sceneName(), "mainMenu");
  EXPECT_TRUE(t.trace("scene").back()["record"].is_null());
  EXPECT_EQ(t.game().receivedRecord(), nullptr);
}

}  // namespace
}  // namespace lumidor
