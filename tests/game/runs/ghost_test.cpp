// The ghost: while a level with a best run is played, a translucent hero follows that run.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/scene/SceneManager.h"
#include "runsFixture.h"
#include "support/ParamName.h"

namespace lumidor::test {
namespace {

// Each case first wins level 1 to leave a best run in a temporary folder, unless it wants none,
// then writes its settings and opens the level in a second game on that folder. The ghost must
// exist just when the case expects it, and its position is then compared with the points stored in
// the run file.
struct GhostCase {
  std::string name;
  bool best = true;
  std::string settings;  ///< settings.json, or empty
  bool ghost = true;
};
void PrintTo(const GhostCase& c, std::ostream* os) { *os << c.name; }

class Ghost : public ::testing::TestWithParam<GhostCase> {};

TEST_P(Ghost, FollowsTheBestRunFrameByFrameUnlessTurnedOff) {
  const GhostCase& c = GetParam();
  TempDir data;
  if (c.best) playToResult(data.path(), kLevel1, "fase1-win");
  if (!c.settings.empty()) writeText(data / "settings.json", c.settings);
  auto t = gameOn(data.path(), kLevel1);
  auto* level = dynamic_cast<LevelSkeleton*>(t->engine().scenes.current());
  ASSERT_NE(level, nullptr);
  eng::DisplayObject* ghost = t->game().runs.ghost();
  ASSERT_EQ(ghost != nullptr, c.ghost);
  // Cases that expect no ghost end here, as the assertion above has already settled them.
  if (!ghost) return;
  const RunFile best = readRunFile(data / kBest1);
  eng::DisplayObject* hero = level->hero();
  EXPECT_EQ(ghost->parent(), hero->parent());
  EXPECT_LT(ghost->parent()->indexOf(*ghost), ghost->parent()->indexOf(*hero));  // behind it
  EXPECT_FLOAT_EQ(ghost->alpha(), Runs::kGhostAlpha);
  EXPECT_EQ(ghost->body(), nullptr);  // it touches nothing
  int frame = 0;
  // The frames must ascend, since the game advances by the difference: 1, then 99, then 200.
  for (const int at : {1, 100, 300, static_cast<int>(best.ghost.size()), 600}) {
    t->frames(at - frame);
    frame = at;
    // Frame 1 shows point 0; past the last point the ghost stays there.
    const eng::Vec2 g = best.ghost[std::min<std::size_t>(at, best.ghost.size()) - 1];
    EXPECT_FLOAT_EQ(ghost->x(), g.x) << at;
    EXPECT_FLOAT_EQ(ghost->y(), g.y) << at;
  }
}

// A "ghost" value of 3 is no boolean, and the ghost still shows.
INSTANTIATE_TEST_SUITE_P(
    Cases, Ghost,
    ::testing::Values(GhostCase{"afterAWin"}, GhostCase{"noBestRun", false, "", false},
                      GhostCase{"turnedOff", true, R"({"ghost":false})", false},
                      GhostCase{"turnedOn", true, R"({"ghost":true})"},
                      GhostCase{"unusableSetting", true, R"({"ghost":3})"}),
    eng::test::PrintedName());

}  // namespace
}  // namespace lumidor::test
