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

}  // namespace
}  // namespace lumidor::test
