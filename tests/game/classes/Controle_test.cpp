/*
 * Checks the on-screen controls and the back key against a running game. init() adds two arrows, a
 * touch zone and the up arrow to the current scene group and registers the controls "left",
 * "right" and "jump" with the input. back() makes the back key ask the exit question, whose answer
 * is given through the engine's alert by button index. Touches, control presses and keys are fed
 * in by hand, with frames run where the input needs them.
 */
#include "game/classes/Controle.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ServiceTest.h"
#include "engine/input/Input.h"
#include "engine/scene/Stage.h"
#include "engine/system/NativeAlert.h"
#include "engine/system/Platform.h"

namespace lumidor {
namespace {

class SharedButtons : public test::ServiceTest {
 protected:
  Controle& controle() { return game().controle; }
};

TEST_F(SharedButtons, InitBuildsTheFourObjectsInOrderWithTheirPlaces) {
  controle().init();
  eng::Group& level = engine().stage.sceneGroup();
  ASSERT_EQ(level.numChildren(), 4);
  EXPECT_EQ(&level.child(0), controle().left.get());
  EXPECT_EQ(&level.child(1), controle().right.get());
  EXPECT_EQ(&level.child(2), controle().upZone.get());
  EXPECT_EQ(&level.child(3), controle().up.get());

  struct Button {
    eng::Image* img;
    float x, y, rotation;
  };
  // One picture serves all three buttons, so only the rotation tells them apart: 0 points left,
  // 180 right and 90 up.
  for (const Button& b :
       {Button{controle().left.get(), 10, 270, 0}, Button{controle().right.get(), 130, 270, 180},
        Button{controle().up.get(), 420, 270, 90}}) {
    EXPECT_EQ(b.img->file(), "img/btn_control_left.png");
    EXPECT_FLOAT_EQ(b.img->width(), 100);
    EXPECT_FLOAT_EQ(b.img->height(), 100);
    EXPECT_FLOAT_EQ(b.img->x(), b.x);
    EXPECT_FLOAT_EQ(b.img->y(), b.y);
    EXPECT_FLOAT_EQ(b.img->rotation(), b.rotation);
    // init() leaves the pictures without listeners.
    EXPECT_FALSE(b.img->hasTouchListener());
  }
  auto zone = controle().upZone->contentBounds();
  EXPECT_FLOAT_EQ(zone.xMin, 360);
  EXPECT_FLOAT_EQ(zone.yMin, 170);
  EXPECT_FLOAT_EQ(zone.width(), 130);
  EXPECT_FLOAT_EQ(zone.height(), 150);
  EXPECT_FLOAT_EQ(controle().upZone->alpha(), 0.01f);
  EXPECT_TRUE(engine().input.hasControl("left"));
  EXPECT_TRUE(engine().input.hasControl("right"));
  EXPECT_TRUE(engine().input.hasControl("jump"));
}

// init() does not remove what an earlier call built: the first four objects stay in the group as
// children 0 to 3, and the second set starts at child 4.
TEST_F(SharedButtons, InitTwiceBuildsTwoSetsAndTheFieldsReferToTheSecond) {
  controle().init();
  eng::Image* first = controle().left.get();
  controle().init();
  EXPECT_EQ(engine().stage.sceneGroup().numChildren(), 8);
  EXPECT_NE(controle().left.get(), first);
  EXPECT_EQ(&engine().stage.sceneGroup().child(4), controle().left.get());
}

TEST_F(SharedButtons, TheNearlyInvisibleZoneTakesTouchesAboveTheUpButton) {
  controle().init();
  int jumps = 0;
  controle().upZone->setTouchListener([&](const eng::TouchEvent& e) {
    // Counts only the start of a touch, so its later phases add nothing.
    jumps += e.phase == eng::TouchPhase::Began;
    return true;
  });
  // init() adds the up arrow after the zone, which puts the arrow in front. The zone covers x 360
  // to 490 and y 170 to 320, so both taps below fall inside it.
  engine().stage.sceneGroup().toFront(*controle().upZone.get());  // levels 13: zone on top
  t.tap(420, 190);                                                // nothing visible there
  t.tap(420, 270);                                                // over the up arrow
  EXPECT_EQ(jumps, 2);
  engine().input.pressControl("jump");  // a key or pad presses it like a finger
  t.frames(1);
  engine().input.releaseControl("jump");
  t.frames(1);
  EXPECT_EQ(jumps, 3);
}

TEST_F(SharedButtons, TheExitQuestionAsksOnceAtATimeAndYesQuits) {
  controle().back();
  EXPECT_FALSE(engine().events.dispatchKey({"back", eng::KeyPhase::Down}));  // not handled
  // Down has already opened the question, and Up must not open a second one.
  EXPECT_FALSE(engine().events.dispatchKey({"back", eng::KeyPhase::Up}));
  auto alerts = t.trace("alert");
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0]["title"], "Lumidor");
  EXPECT_EQ(alerts[0]["message"], "Wanted exit to the game ?");
  EXPECT_EQ(alerts[0]["buttons"], (nlohmann::json{"Yes", "No"}));

  // The answer is an index into the buttons listed above: 0 is "Yes", 1 is "No".
  engine().alert.choose(1);  // "No": nothing happens
  EXPECT_FALSE(engine().platform.quitRequested());
  engine().events.dispatchKey({"back", eng::KeyPhase::Down});  // asks again once closed
  EXPECT_EQ(t.trace("alert").size(), 2u);
  engine().alert.choose(0);
  EXPECT_TRUE(engine().platform.quitRequested());
}

TEST_F(SharedButtons, InLevel1TheBackKeyOpensTheOverlayAndAsks) {
  // With pause() called first, the same key press is reported as handled, unlike in the test
  // above.
  game().displayInfo.pause("mapaFases");
  controle().back();
  EXPECT_TRUE(engine().events.dispatchKey({"back", eng::KeyPhase::Down}));
  EXPECT_TRUE(game().displayInfo.overlayShown());
  EXPECT_EQ(t.trace("alert").size(), 1u);
  engine().alert.choose(1);
  EXPECT_TRUE(game().displayInfo.overlayShown());  // "No" leaves the overlay and the pause
}

}  // namespace
}  // namespace lumidor
