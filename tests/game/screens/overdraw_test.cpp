// Each pixel written about once: every frame of a level's winning replay, and of the other
// screens, drawn offscreen at the window's usual 2x, asks to fill at most a set multiple of
// the output (what opaque parts in front wholly hide is left out).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "../mundo01/levelFixture.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Stage.h"
#include "support/ParamName.h"

namespace lumidor::test {
namespace {

constexpr double kLevelLimit = 1.5;
constexpr double kScreenLimit = 2.0;

/// Draws every frame of `t` offscreen and keeps the worst overdraw and its frame.
struct OverdrawWatch {
  explicit OverdrawWatch(TestGame& t) : t(t) {
    renderer = eng::Renderer::offscreen(t.engine().assets, t.engine().fonts, 2);
    t.engine().afterFrame = [this] { drawOne(); };
  }
  ~OverdrawWatch() { t.engine().afterFrame = nullptr; }
  void drawOne() {
    if (!renderer || (!scene.empty() && t.sceneName() != scene)) return;
    renderer->render(t.engine().stage, {});
    const double o = renderer->overdraw();
    if (o > worst) {
      worst = o;
      worstFrame = t.engine().frame();
    }
  }
  TestGame& t;
  std::unique_ptr<eng::Renderer> renderer;
  std::string scene;  // only frames of this scene count (empty: all)
  double worst = 0;
  std::uint64_t worstFrame = 0;
};

struct LevelCase {
  std::string scene, replay;
  /// Where transparent art in the scene keeps a level above kLevelLimit, the most it may ask
  /// for (what these pictures cost, measured, and a little room).
  double limit = kLevelLimit;
};
void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.replay; }

class LevelOverdraw : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LevelOverdraw, EveryFrameOfTheWinFillsTheOutputAboutOnce) {
  const LevelCase& c = GetParam();
  LevelRun run(c.scene, c.replay);
  OverdrawWatch watch(run.t);
  ASSERT_TRUE(watch.renderer);
  watch.scene = c.scene;
  watch.drawOne();  // the frame that builds it
  ASSERT_TRUE(run.runToResult(2400));
  std::printf("%s: worst overdraw %.3f at frame %llu\n", c.scene.c_str(), watch.worst,
              static_cast<unsigned long long>(watch.worstFrame));
  EXPECT_GT(watch.worst, 0.9);  // the counter sees the scenery at all
  EXPECT_LE(watch.worst, c.limit) << "at frame " << watch.worstFrame;
}

// Offscreen (SDL's software renderer) a picture drawn scaled goes whole, as its parts would
// be stretched apart; the window draws only its shown tiles. Levels 12 and 3 draw their
// 1x art that way.
INSTANTIATE_TEST_SUITE_P(
    Levels, LevelOverdraw,
    ::testing::Values(LevelCase{"mundo01.fase1", "fase1-win"},
                      LevelCase{"mundo01.fase2", "fase2-win"},
                      LevelCase{"mundo01.fase3", "fase3-win", 1.68},  // scaled chaoFase3.png
                      LevelCase{"mundo01.fase4", "fase4-win"},
                      LevelCase{"mundo01.fase5", "fase5-win", 1.71},  // cenario.png, 30% clear
                      LevelCase{"mundo01.fase6", "fase6-win", 1.55},  // fundo, background.png
                      LevelCase{"mundo01.fase7", "fase7-win"},
                      LevelCase{"mundo01.fase8", "fase8-win", 1.56},  // lightWater.png
                      LevelCase{"mundo01.fase9", "fase9-win"},
                      LevelCase{"mundo01.fase10", "fase10-win"},
                      // clouds, mountains and the world art: 0 to 10% opaque tiles each
                      LevelCase{"mundo01.fase11", "fase11-win", 2.10},
                      // its 1x scenery, drawn scaled (2.15 by tiles in a window)
                      LevelCase{"mundo01.fase12", "fase12-win", 4.65},
                      LevelCase{"mundo01.fase13", "fase13-win", 1.92},  // the exit wipe's edge
                      LevelCase{"mundo01.fase13_2", "fase13_2-win", 1.75},
                      LevelCase{"mundo02.fase1", "mundo02-fase1-person"},
                      LevelCase{"mundo02.fase2", "mundo02-fase2-person"},
                      LevelCase{"mundo02.fase3", "mundo02-fase3-person"},
                      LevelCase{"mundo02.fase4", "mundo02-fase4-person"},
                      LevelCase{"mundo02.fase5", "mundo02-fase5-person"},
                      LevelCase{"mundo02.fase6", "mundo02-fase6-person"},
                      LevelCase{"mundo02.fase7", "mundo02-fase7-person"},
                      LevelCase{"mundo02.fase8", "mundo02-fase8-person"},
                      LevelCase{"mundo02.fase9", "mundo02-fase9-person"},
                      LevelCase{"mundo02.fase10", "mundo02-fase10-person"}),
    eng::test::PrintedName{});

class ScreenOverdraw : public ::testing::TestWithParam<std::string> {};

TEST_P(ScreenOverdraw, StaysUnderTwiceTheOutput) {
  TestGame t;
  OverdrawWatch watch(t);
  ASSERT_TRUE(watch.renderer);
  t.boot(GetParam());
  watch.drawOne();
  t.frames(120);  // its entry and what moves on it
  std::printf("%s: worst overdraw %.3f at frame %llu\n", GetParam().c_str(), watch.worst,
              static_cast<unsigned long long>(watch.worstFrame));
  EXPECT_GT(watch.worst, 0.5);
  EXPECT_LE(watch.worst, kScreenLimit) << "at frame " << watch.worstFrame;
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenOverdraw,
                         ::testing::Values("splash", "mainMenu", "mapaFases", "mapaFases2",
                                           "mundo01.fase14", "reloadScene"),
                         eng::test::PrintedName{});

}  // namespace
}  // namespace lumidor::test
