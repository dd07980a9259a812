// The player's keys from "settings.json" drive the hero in a replay.
#include <gtest/gtest.h>

#include "../mundo01/levelFixture.h"
#include "engine/scene/SceneManager.h"

namespace lumidor::test {
namespace {

TEST(ReboundKeys, TheSavedKeysDriveTheHeroAndTheOldKeyNoLonger) {
  TestGame t;
  t.write(kSettingsFile, R"({"keys":{"left":"j","right":"l"}})");
  std::string error;
  ASSERT_TRUE(t.engine().loadReplay(replayFile("rebound-keys"), error)) << error;
  t.boot("mundo01.fase1");
  auto* level = dynamic_cast<LevelSkeleton*>(t.engine().scenes.current());
  ASSERT_NE(level, nullptr);
  auto xAt = [&](std::uint64_t f) {
    while (t.engine().frame() < f) t.frames(1);
    return level->hero()->x();
  };
  const float start = xAt(39);
  EXPECT_FLOAT_EQ(xAt(55), start);  // the arrow is not the hero's any more
  const float ranRight = xAt(81);
  EXPECT_GT(ranRight, start + 20);     // "l"
  EXPECT_LT(xAt(101), ranRight - 10);  // "j"
}

// A second key likewise: the moved one steers nothing, the new ones run and jump.
TEST(ReboundKeys, TheSavedSecondKeysDriveTheHeroAndTheOldKeyNoLonger) {
  TestGame t;
  t.write(kSettingsFile, R"({"keys":{"right":["right","l"],"jump":["up","k"]}})");
  std::string error;
  ASSERT_TRUE(t.engine().loadReplay(replayFile("rebound-second-key"), error)) << error;
  t.boot("mundo01.fase1");
  auto* level = dynamic_cast<LevelSkeleton*>(t.engine().scenes.current());
  ASSERT_NE(level, nullptr);
  ASSERT_EQ(t.game().settings.key(KeyAction::Right, 1), "l");  // the file was used
  auto heroAt = [&](std::uint64_t f) {
    while (t.engine().frame() < f) t.frames(1);
    return eng::Vec2{level->hero()->x(), level->hero()->y()};
  };
  const eng::Vec2 start = heroAt(39);
  EXPECT_FLOAT_EQ(heroAt(55).x, start.x);  // "d" is nobody's now
  const eng::Vec2 ran = heroAt(85);
  EXPECT_GT(ran.x, start.x + 20);      // "l"
  EXPECT_LT(heroAt(92).y, ran.y - 5);  // "k"
}

// The same through the pad's buttons: the moved button steers nothing, the new ones run and
// jump.
TEST(ReboundPad, TheSavedButtonsDriveTheHeroAndTheOldButtonNoLonger) {
  TestGame t;
  t.write(kSettingsFile, R"({"pad":{"right":["pad_x","stick_right"],"watch":["pad_right",""],)"
                         R"("jump":["pad_y",""],"retry":["pad_start",""],"back":["pad_b",""]}})");
  std::string error;
  ASSERT_TRUE(t.engine().loadReplay(replayFile("rebound-pad"), error)) << error;
  t.boot("mundo01.fase1");
  auto* level = dynamic_cast<LevelSkeleton*>(t.engine().scenes.current());
  ASSERT_NE(level, nullptr);
  ASSERT_EQ(t.game().settings.pad(PadAction::Jump, 0), "pad_y");  // the file was used
  auto heroAt = [&](std::uint64_t f) {
    while (t.engine().frame() < f) t.frames(1);
    return eng::Vec2{level->hero()->x(), level->hero()->y()};
  };
  const eng::Vec2 start = heroAt(39);
  EXPECT_FLOAT_EQ(heroAt(55).x, start.x);  // the d-pad's right is the map's watch now
  const eng::Vec2 ran = heroAt(85);
  EXPECT_GT(ran.x, start.x + 20);      // X
  EXPECT_LT(heroAt(92).y, ran.y - 5);  // Y (a rock above keeps the jump low)
}

}  // namespace
}  // namespace lumidor::test
