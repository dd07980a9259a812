// What opaque parts in front hide is left out, and the filled area says how much is drawn.

#include "engine/render/Occlusion.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/display/Display.h"
#include "engine/render/FillArea.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Stage.h"

namespace eng {
namespace {

TEST(FillArea, ShapesAreClippedToTheOutput) {
  const SDL_FPoint inside[3] = {{0, 0}, {10, 0}, {0, 10}};
  EXPECT_FLOAT_EQ(clippedArea(inside, 3, 100, 100), 50);
  const SDL_FPoint half[4] = {{-10, 0}, {10, 0}, {10, 10}, {-10, 10}};
  EXPECT_FLOAT_EQ(clippedArea(half, 4, 100, 100), 100);
  const SDL_FPoint away[3] = {{200, 200}, {210, 200}, {200, 210}};
  EXPECT_FLOAT_EQ(clippedArea(away, 3, 100, 100), 0);
  EXPECT_FLOAT_EQ(boxArea({90, 90, 20, 20}, 100, 100), 100);
  EXPECT_FLOAT_EQ(boxArea({-5, -5, 10, 10}, 100, 100), 25);
}

/// A picture of 2 x 2 tiles: the left column opaque, the top right clear, the bottom right
/// half see-through.
SDL_Surface* quarters() {
  constexpr int n = TileMask::kTileTexels;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2 * n, 2 * n, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < 2 * n; ++y) {
    auto* row = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < 2 * n; ++x) row[4 * x + 3] = x < n ? 255 : y < n ? 0 : 128;
  }
  return s;
}

TEST(TileMaskTest, TilesAreOpaqueClearOrMixed) {
  SDL_Surface* s = quarters();
  const TileMask m = tileMaskOf(*s);
  SDL_FreeSurface(s);
  ASSERT_EQ(m.tilesX, 2);
  ASSERT_EQ(m.tilesY, 2);
  EXPECT_EQ(m.at(0, 0), TileMask::kOpaque);
  EXPECT_EQ(m.at(0, 1), TileMask::kOpaque);
  // The top right tile borders inked texels on two sides: filtering reaches into it.
  EXPECT_EQ(m.at(1, 0), TileMask::kMixed);
  EXPECT_EQ(m.at(1, 1), TileMask::kMixed);
}

TEST(TileMaskTest, ATileFarFromInkIsClear) {
  constexpr int n = TileMask::kTileTexels;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 3 * n, n, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, 0);
  const SDL_Rect ink{0, 0, n, n};  // the first tile, to its last column
  SDL_FillRect(s, &ink, SDL_MapRGBA(s->format, 255, 255, 255, 255));
  const TileMask m = tileMaskOf(*s);
  SDL_FreeSurface(s);
  EXPECT_EQ(m.at(0, 0), TileMask::kOpaque);
  EXPECT_EQ(m.at(1, 0), TileMask::kMixed);  // the first tile's edge is filtered into it
  EXPECT_EQ(m.at(2, 0), TileMask::kClear);
}

struct Plan {
  Occlusion o;
  Plan() { o.beginPlan(320, 240); }
  std::size_t box(PixelBox b, bool opaque) {
    const std::size_t i = o.add(b);
    o.setBox(b, opaque, 2);
    return i;
  }
  /// After resolve: which of the recorded primitives are drawn at all.
  std::vector<bool> drawn() {
    std::vector<bool> out;
    while (o.next()) out.push_back(!o.hidden());
    return out;
  }
};

TEST(OcclusionTest, OnlyOpaqueBoxesInFrontHide) {
  Plan p;
  p.box({0, 0, 320, 120}, true);    // wider than the cover: drawn
  p.box({10, 10, 100, 100}, true);  // behind the cover: hidden
  p.box({0, 0, 200, 200}, true);    // the cover
  p.box({50, 50, 60, 60}, true);    // behind a see-through box only: drawn
  p.box({40, 40, 80, 80}, false);   // see-through
  p.o.resolve();
  EXPECT_EQ(p.drawn(), (std::vector<bool>{true, false, true, true, true}));
}

TEST(OcclusionTest, AnOpaqueEdgeHidesNothingBehindItsMargin) {
  Plan p;
  p.box({100, 100, 200, 200}, true);  // reaches the cover's edge: drawn
  p.box({0, 0, 200, 200}, true);
  p.o.resolve();
  EXPECT_EQ(p.drawn(), (std::vector<bool>{true, true}));
}

TEST(OcclusionTest, APartlyHiddenBoxDrawsOnlyTheRest) {
  Plan p;
  p.box({0, 0, 320, 240}, true);
  p.box({0, 0, 160, 240}, true);  // the left half
  p.o.resolve();
  ASSERT_TRUE(p.o.next());
  std::size_t n = 0;
  const PixelBox* parts = p.o.spans(n);
  ASSERT_NE(parts, nullptr);
  float area = 0;
  for (std::size_t i = 0; i < n; ++i) {
    area += (parts[i].x1 - parts[i].x0) * (parts[i].y1 - parts[i].y0);
  }
  // The right half, and a cell's strip along the cover's edges (its margin).
  EXPECT_GE(area, 160 * 240);
  EXPECT_LE(area, 0.6f * 320 * 240);
}

TEST(OcclusionTest, PictureTilesAreHiddenOneByOne) {
  SDL_Surface* s = quarters();
  const TileMask m = tileMaskOf(*s);
  SDL_FreeSurface(s);
  constexpr auto n = static_cast<float>(TileMask::kTileTexels);
  Plan p;
  // The picture at 2 pixels a texel, and an opaque box over its left column alone.
  p.o.add({40, 40, 40 + 4 * n, 40 + 4 * n});
  p.o.setPicture({40, 40, 40 + 4 * n, 40 + 4 * n}, m, true, 4);
  p.box({0, 0, 40 + 2 * n + 16, 240}, true);
  p.o.resolve();
  ASSERT_TRUE(p.o.next());
  ASSERT_NE(p.o.tiles(), nullptr);
  EXPECT_FALSE(p.o.tileShown(0, 0));
  EXPECT_FALSE(p.o.tileShown(0, 1));
  EXPECT_TRUE(p.o.tileShown(1, 0));
  EXPECT_TRUE(p.o.tileShown(1, 1));
}

TEST(OcclusionTest, APicturesOpaqueTilesHideWhatIsBehind) {
  SDL_Surface* s = quarters();
  const TileMask m = tileMaskOf(*s);
  SDL_FreeSurface(s);
  constexpr auto n = static_cast<float>(TileMask::kTileTexels);
  Plan p;
  p.box({50, 50, 60, 60}, true);    // under the opaque column
  p.box({200, 50, 210, 60}, true);  // under the see-through one
  p.o.add({0, 0, 16 * n, 16 * n});  // 8 pixels a texel
  p.o.setPicture({0, 0, 16 * n, 16 * n}, m, true, 10);
  p.o.resolve();
  EXPECT_EQ(p.drawn(), (std::vector<bool>{false, true, true}));
}

TEST(OcclusionTest, WithNoPlanEverythingIsDrawnWhole) {
  Occlusion o;
  EXPECT_FALSE(o.next());
  EXPECT_FALSE(o.hidden());
  EXPECT_EQ(o.tiles(), nullptr);
}

class OverdrawTest : public ::testing::Test {
 protected:
  void SetUp() override { setenv("SDL_VIDEODRIVER", "dummy", 0); }
  LogFn log = [](const std::string&) {};
  Assets assets{LUMIDOR_ASSET_DIR, log};
  Fonts fonts{log};
  Display display{assets, fonts};
  Stage stage;
};

TEST_F(OverdrawTest, AnOpaqueCoverLeavesWhatIsBehindItUndrawn) {
  auto r = Renderer::offscreen(assets, fonts, 2);
  ASSERT_NE(r, nullptr);
  Group& g = stage.sceneGroup();
  display.newRect(g, 0, 0, 480, 320).paint.fill = {10, 20, 30, 255};
  display.newRect(g, 100, 100, 50, 50).paint.fill = {200, 0, 0, 255};
  Rect& cover = display.newRect(g, 0, 0, 480, 320);
  cover.paint.fill = {0, 90, 0, 255};
  r->render(stage, {});
  EXPECT_NEAR(r->overdraw(), 1.0, 0.01);
  // See-through, the cover hides nothing.
  cover.paint.fill.a = 128;
  r->render(stage, {});
  EXPECT_GT(r->overdraw(), 2.0);
  // Over half the output, it hides half the back: the rest of the back is drawn alone.
  cover.paint.fill.a = 255;
  cover.setPosition(240, 0);
  r->render(stage, {});
  EXPECT_LT(r->overdraw(), 1.1);
}

}  // namespace
}  // namespace eng
