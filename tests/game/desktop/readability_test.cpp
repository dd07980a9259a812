// What must stay readable: the panels' contents inside their boards, the clock on its plate.
#include <gtest/gtest.h>

#include <algorithm>

#include "../screens/menuFixture.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Stage.h"
#include "game/classes/DisplayInfo.h"
#include "game/screens/mainMenu.h"

namespace lumidor {
namespace {

using M = mainMenu;

// An edge exactly at the margin still counts as inside. With an outer box from 0 to 100 and a
// margin of 4, the inner one may span 4 to 96 on that axis; a margin of 0 lets the edges touch.
bool inside(const eng::Bounds& inner, const eng::Bounds& outer, float margin) {
  return inner.xMin >= outer.xMin + margin && inner.xMax <= outer.xMax - margin &&
         inner.yMin >= outer.yMin + margin && inner.yMax <= outer.yMax - margin;
}

class Readable : public test::MenuTest {};

TEST_F(Readable, APanelsPictureAndLineLieInsideItsBorder) {
  enter("mainMenu");
  auto& menu = *dynamic_cast<mainMenu*>(engine().scenes.current());
  for (const auto& [kind, opener] :
       {std::pair{M::kCreditsPanel, M::kCredits}, std::pair{M::kRatingPanel, M::kRating}}) {
    t.tap(opener.x, opener.y);
    // The panel needs frames to come in. The state is asserted before anything is measured, so the
    // bounds are those of a panel at rest and not of one on its way.
    t.frames(12);
    const M::Panel& panel = menu.panel(kind);
    ASSERT_EQ(panel.state, M::PanelState::In);
    const eng::Bounds board = panel.board->contentBounds();
    // The border's whole stroke width is the margin, so a picture or a line that merely touches
    // the stroke's inner side passes and one that runs into it fails.
    const float border = panel.board->paint.strokeWidth;
    EXPECT_TRUE(inside(panel.picture->contentBounds(), board, border)) << opener.image;
    EXPECT_TRUE(inside(panel.text->contentBounds(), board, border)) << opener.image;
    // This panel has to be gone before the loop taps the next opener on the menu.
    t.tap(panel.close->x(), panel.close->y());
    t.frames(12);
  }
}

TEST_F(Readable, TheClockSitsOnItsPlate) {
  enter("mainMenu");
  DisplayInfo& info = game().displayInfo;
  info.showTime(998);  // three figures, the widest the clock shows in a level
  ASSERT_NE(info.clockBacking.get(), nullptr);
  const eng::Bounds plate = info.clockBacking->contentBounds();
  EXPECT_TRUE(inside(info.clockText->contentBounds(), plate, 0));
  EXPECT_TRUE(inside(info.clockIcon->contentBounds(), plate, 0));
  // Drawn first: under the figures, not over them.
  const auto& hud = engine().stage.overlay().children();
  // Looks an object up by its address among the overlay's children. Both iterators come from the
  // same list, so the smaller one is the earlier child, which is drawn first.
  auto at = [&hud](const eng::DisplayObject* obj) {
    return std::find_if(hud.begin(), hud.end(), [obj](const auto& c) { return c.get() == obj; });
  };
  EXPECT_LT(at(info.clockBacking.get()), at(info.clockOutline[0].get()));
  EXPECT_LT(at(info.clockBacking.get()), at(info.clockText.get()));
}

}  // namespace
}  // namespace lumidor
