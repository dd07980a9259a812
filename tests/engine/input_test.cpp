/*
 * Feeds Input with touches, keys, named controls and focus moves, and checks which display objects
 * and global listeners hear of them. Input is queued first and reaches listeners only in deliver,
 * so tests queue, deliver and then compare a log of "name:phase" entries. A touch goes from the
 * topmost layer down through the listening objects under its point until one answers true; if none
 * does, it goes on to the global listeners, unless a modal layer holds it back. Controls and focus
 * presses are turned into touches and take the same path, so whatever covers a button also covers
 * its control.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/display/Group.h"
#include "engine/display/Shapes.h"
#include "engine/scene/Stage.h"
#include "support/TestBindings.h"

namespace eng {
namespace {

class InputTest : public ::testing::Test {
 protected:
  InputTest() {
    // The key tests depend on these bindings to turn key names into controls, focus moves and
    // taps.
    input.setBindings(test::testBindings());
    // Declines each touch, so a "global:" entry means that no object took it. It is added at epoch
    // 0 and therefore still hears touches after a test mutes a scene's epoch.
    events.addTouch([this](const TouchEvent& e) {
      log.push_back(std::string("global:") + toString(e.phase));
      return false;
    });
  }

  /// A rectangle whose listener logs "name:phase" and answers `handles`.
  Rect& button(Group& parent, const std::string& name, float left, float top, float w, float h,
               bool handles = true) {
    Rect& r = parent.add<Rect>(left, top, w, h);
    // Capturing r by reference works because the listener is held by the rectangle itself, which
    // the parent keeps at a fixed address.
    r.setTouchListener([this, name, handles, &r](const TouchEvent& e) {
      EXPECT_EQ(e.target, &r);
      log.push_back(name + ":" + toString(e.phase));
      last = e;
      return handles;
    });
    return r;
  }
  // Each call is a delivery of its own, so a began has been fully handled before the next phase is
  // queued.
  void touch(TouchPhase phase, float x, float y, int id = 1) {
    input.queueTouch(phase, x, y, id);
    input.deliver();
  }
  void tap(float x, float y) {
    touch(TouchPhase::Began, x, y);
    touch(TouchPhase::Ended, x, y);
  }
  // Swapping empties the log, so each check sees only what happened since the previous one.
  std::vector<std::string> take() {
    std::vector<std::string> out;
    out.swap(log);
    return out;
  }
  using Log = std::vector<std::string>;

  // Members are built in this order: input takes references to stage and events, so both must
  // stand before it.
  Stage stage;
  Events events;
  Input input{stage, events};
  Log log;
  TouchEvent last;
};

TEST_F(InputTest, TopmostListenerTakesTheTouch) {
  button(stage.sceneGroup(), "below", 0, 0, 100, 100);
  button(stage.sceneGroup(), "above", 50, 50, 100, 100);
  // The point (75, 75) lies in both rectangles, 0 to 100 and 50 to 150, and the child added later
  // is on top. (25, 25) lies in the first alone.
  tap(75, 75);
  EXPECT_EQ(take(), (Log{"above:began", "above:ended"}));
  tap(25, 25);
  EXPECT_EQ(take(), (Log{"below:began", "below:ended"}));
  tap(300, 300);  // nothing there: only the global listener
  EXPECT_EQ(take(), (Log{"global:began", "global:ended"}));
}

TEST_F(InputTest, UnhandledTouchGoesBelowThenToTheGlobalListeners) {
  button(stage.sceneGroup(), "bottom", 0, 0, 100, 100, false);
  button(stage.sceneGroup(), "middle", 0, 0, 100, 100, true);
  button(stage.sceneGroup(), "top", 0, 0, 100, 100, false);
  touch(TouchPhase::Began, 10, 10);
  EXPECT_EQ(take(), (Log{"top:began", "middle:began"}));
  // Children count from 0 in the order added, bottom first, so 1 is the middle one.
  stage.sceneGroup().child(1).setTouchListener({});  // middle no longer listens
  touch(TouchPhase::Ended, 10, 10);
  EXPECT_EQ(take(), (Log{"top:ended", "bottom:ended", "global:ended"}));
}

// A touch skips the parts of the tree where no one listens, so every group keeps count of the
// listeners below it through every way a listener comes, moves and goes.
TEST_F(InputTest, AListenerIsFoundWhereverItGoes) {
  Group& scene = stage.sceneGroup();
  auto built = std::make_shared<Group>();  // made apart, put in later
  Rect& b = button(*built, "b", 0, 0, 100, 100);
  // The listener sits in a group that is not in the scene yet, so the scene must not count it.
  EXPECT_EQ(scene.listeners(), 0);
  scene.insert(built);
  EXPECT_EQ(scene.listeners(), 1);
  tap(10, 10);
  EXPECT_EQ(take(), (Log{"b:began", "b:ended"}));

  // Two groups deep, so that a count has to travel up through more than one parent.
  Group& other = scene.add<Group>().add<Group>();
  // Inserting takes b out of its old group first: built falls from 1 to 0, while the scene loses
  // one and gains one and so stays at 1.
  other.insert(b);  // moved from one group to another
  EXPECT_EQ(built->listeners(), 0);
  EXPECT_EQ(other.parent()->listeners(), 1);
  EXPECT_EQ(scene.listeners(), 1);
  tap(10, 10);
  EXPECT_EQ(take(), (Log{"b:began", "b:ended"}));

  button(other, "c", 0, 0, 100, 100);
  EXPECT_EQ(scene.listeners(), 2);
  b.setTouchListener({});
  EXPECT_EQ(scene.listeners(), 1);
  // Only c still counts at this point; dropping the children must subtract it from each group
  // above as well.
  other.removeAll();
  EXPECT_EQ(scene.listeners(), 0);
  tap(10, 10);
  EXPECT_EQ(take(), (Log{"global:began", "global:ended"}));
}

TEST_F(InputTest, LayersAreTriedFromTheTop) {
  // All three decline, so the touch passes through each layer and the log shows the order.
  button(stage.sceneGroup(), "scene", 0, 0, 100, 100, false);
  button(stage.overlay(), "overlay", 0, 0, 100, 100, false);
  button(stage.system(), "system", 0, 0, 100, 100, false);
  touch(TouchPhase::Began, 10, 10);
  EXPECT_EQ(take(), (Log{"system:began", "overlay:began", "scene:began", "global:began"}));
}

TEST_F(InputTest, InvisibleObjectsAreTransparentAndFaintOnesAreNot) {
  button(stage.sceneGroup(), "below", 0, 0, 100, 100);
  Rect& hidden = button(stage.sceneGroup(), "hidden", 0, 0, 100, 100);
  Group& hiddenGroup = stage.sceneGroup().add<Group>();
  button(hiddenGroup, "in hidden group", 0, 0, 100, 100);
  hidden.setVisible(false);
  // The button inside keeps its own visible flag; the hidden parent alone takes it out of reach.
  hiddenGroup.setVisible(false);
  tap(10, 10);
  EXPECT_EQ(take(), (Log{"below:began", "below:ended"}));

  Rect& faint = button(stage.sceneGroup(), "faint", 0, 0, 100, 100);
  faint.setAlpha(0.01f);  // the jump zone: practically invisible yet touchable
  tap(10, 10);
  EXPECT_EQ(take(), (Log{"faint:began", "faint:ended"}));
  // Even alpha 0 stays touchable: only the visible flag makes an object transparent to touches.
  faint.setAlpha(0);
  tap(10, 10);
  EXPECT_EQ(take(), (Log{"faint:began", "faint:ended"}));
}

TEST_F(InputTest, ObjectsWithoutListenersAreTransparent) {
  button(stage.sceneGroup(), "button", 0, 0, 100, 100);
  stage.sceneGroup().add<Rect>(0, 0, 200, 200);  // a picture drawn over it
  tap(10, 10);
  EXPECT_EQ(take(), (Log{"button:began", "button:ended"}));
}

TEST_F(InputTest, GroupListenerHearsTouchesOnItsChildren) {
  Group& panel = stage.sceneGroup().add<Group>();
  // Has no listener, but gives the panel an area: a touch on it is heard by the panel.
  panel.add<Rect>(0, 0, 50, 50);
  button(panel, "child", 100, 0, 50, 50, false);
  panel.setTouchListener([this](const TouchEvent&) {
    log.push_back("panel");
    return true;
  });
  tap(10, 10);
  EXPECT_EQ(take(), (Log{"panel", "panel"}));
  // The child declines, so the touch climbs to the group that holds it before going any further.
  touch(TouchPhase::Began, 110, 10);
  EXPECT_EQ(take(), (Log{"child:began", "panel"}));
  touch(TouchPhase::Began, 80, 10);  // between the two: the group itself has no area
  EXPECT_EQ(take(), (Log{"global:began"}));
}

TEST_F(InputTest, GroupListenerHearsTouchesDeepInside) {
  Group& panel = stage.sceneGroup().add<Group>();
  // The inner groups count no listeners below them, yet they may not be skipped here: the hit on
  // the rectangle is needed for the panel above.
  panel.add<Group>().add<Group>().add<Rect>(0, 0, 50, 50);  // no listener on the way down
  panel.setTouchListener([this](const TouchEvent&) {
    log.push_back("panel");
    return true;
  });
  touch(TouchPhase::Began, 10, 10);
  EXPECT_EQ(take(), (Log{"panel"}));
}

TEST_F(InputTest, ModalLayerTakesEveryTouch) {
  button(stage.sceneGroup(), "scene button", 0, 0, 480, 320);
  Group& alert = stage.system().add<Group>();
  button(alert, "yes", 100, 100, 50, 30, false);
  // From here on a touch may reach listeners inside the alert and no others, whether or not one of
  // them handles it.
  stage.modal = &alert;
  tap(10, 10);  // outside the dialog: swallowed, even by the global listeners
  EXPECT_EQ(take(), Log{});
  tap(110, 110);  // unhandled, and still nothing below gets it
  EXPECT_EQ(take(), (Log{"yes:began", "yes:ended"}));
  // stage.modal is not reset by hand; taking the alert off the stage is enough to lift the block.
  alert.removeSelf();  // a modal that is gone takes nothing
  tap(10, 10);
  EXPECT_EQ(take(), (Log{"scene button:began", "scene button:ended"}));
}

TEST_F(InputTest, MovedAndEndedGoToWhateverIsUnderTheFingerNow) {
  button(stage.sceneGroup(), "right", 100, 240, 60, 60);
  button(stage.sceneGroup(), "left", 0, 240, 60, 60);
  // All three phases share id 7, which links them: the ended touch at (300, 100) still reports the
  // start (30, 270). The target is looked up afresh for each phase, so the button that heard the
  // began does not hold on to the touch.
  touch(TouchPhase::Began, 30, 270, 7);
  touch(TouchPhase::Moved, 130, 270, 7);
  touch(TouchPhase::Ended, 300, 100, 7);  // lifted off any button
  EXPECT_EQ(take(), (Log{"left:began", "right:moved", "global:ended"}));
  EXPECT_EQ(last.xStart, 30);
  EXPECT_EQ(last.yStart, 270);
  EXPECT_EQ(last.id, 7);
}

TEST_F(InputTest, NamedControlPressAndReleaseTouchItsCentre) {
  Rect& jump = button(stage.sceneGroup(), "jump", 380, 240, 80, 60);
  input.bindControl("jump", jump);
  EXPECT_TRUE(input.hasControl("jump"));
  EXPECT_FALSE(input.hasControl("left"));
  input.pressControl("jump");
  input.pressControl("jump");  // already pressed: nothing more
  input.deliver();
  EXPECT_EQ(take(), Log{"jump:began"});
  // The centre is 380 + 80 / 2 = 420 across and 240 + 60 / 2 = 270 down.
  EXPECT_EQ(last.x, 420);
  EXPECT_EQ(last.y, 270);
  const int id = last.id;
  // Ids made for controls start at kSyntheticIdBase. The release must carry the id of its press,
  // so that both phases belong to one touch.
  EXPECT_GE(id, Input::kSyntheticIdBase);
  input.releaseControl("jump");
  input.releaseControl("jump");
  input.deliver();
  EXPECT_EQ(take(), Log{"jump:ended"});
  EXPECT_EQ(last.id, id);
  EXPECT_EQ(last.x, 420);
  EXPECT_EQ(last.y, 270);
  // Names without a binding are ignored and queue nothing.
  input.pressControl("nothing bound");
  input.releaseControl("nothing bound");
  input.deliver();
  EXPECT_EQ(take(), Log{});
}

TEST_F(InputTest, CoveredControlBehavesAsUnderAFinger) {
  Rect& left = button(stage.sceneGroup(), "left", 0, 240, 60, 60);
  input.bindControl("left", left);
  // A control only supplies the point to touch. The cover spans it on a higher layer, so it takes
  // both phases and "left" hears nothing.
  button(stage.overlay(), "cover", 0, 0, 480, 320);
  input.pressControl("left");
  input.releaseControl("left");
  input.deliver();
  EXPECT_EQ(take(), (Log{"cover:began", "cover:ended"}));
}

TEST_F(InputTest, UnbindAllDropsControlsAndFocus) {
  Rect& left = button(stage.sceneGroup(), "left", 0, 240, 60, 60);
  input.bindControl("left", left);
  input.moveFocus(1, 0);
  input.deliver();
  // Makes sure there is a focus to lose; otherwise the null check after unbindAll would prove
  // nothing.
  ASSERT_EQ(input.focused(), &left);
  input.unbindAll();
  EXPECT_FALSE(input.hasControl("left"));
  EXPECT_EQ(input.focused(), nullptr);
  input.pressControl("left");
  input.deliver();
  EXPECT_EQ(take(), Log{});
}

TEST_F(InputTest, FocusMovesBetweenButtonsAndEnterTapsIt) {
  Rect& play = button(stage.sceneGroup(), "play", 200, 100, 80, 40);
  Rect& info = button(stage.sceneGroup(), "info", 300, 100, 40, 40);
  Rect& hidden = button(stage.sceneGroup(), "hidden", 400, 100, 40, 40);
  hidden.setVisible(false);
  stage.sceneGroup().add<Rect>(350, 100, 20, 20);  // no listener: never focused
  EXPECT_EQ(input.focused(), nullptr);
  input.queueKey("right", KeyPhase::Down);  // the first press picks the top-left-most
  input.deliver();
  EXPECT_EQ(input.focused(), &play);
  // Of these two keys only the Down moves the focus, one step from play to info.
  input.queueKey("right", KeyPhase::Up);
  input.queueKey("right", KeyPhase::Down);
  input.deliver();
  EXPECT_EQ(input.focused(), &info);
  // Further right are just a hidden button and a rectangle without a listener, and neither can
  // take the focus.
  input.moveFocus(1, 0);  // nothing visible further right: stays
  input.deliver();
  EXPECT_EQ(input.focused(), &info);
  // A single Down gives both began and ended, at the centre of info: 300 + 20 = 320 and 100 + 20 =
  // 120.
  input.queueKey("enter", KeyPhase::Down);
  input.deliver();
  EXPECT_EQ(take(), (Log{"info:began", "info:ended"}));
  EXPECT_EQ(last.x, 320);
  EXPECT_EQ(last.y, 120);
  input.queueKey("left", KeyPhase::Down);
  input.deliver();
  EXPECT_EQ(input.focused(), &play);
  input.pressFocus();
  input.deliver();
  EXPECT_EQ(take(), (Log{"play:began", "play:ended"}));
}

TEST_F(InputTest, FocusGoesAlongARowAndNeverToABackdrop) {
  // Two rows whose first buttons are not quite aligned, over a backdrop that catches touches.
  Rect& backdrop = button(stage.sceneGroup(), "backdrop", 0, 0, 480, 320);
  // It has a listener and is visible, so without this flag it would be a candidate for the focus.
  backdrop.focusable = false;
  Rect& top = button(stage.sceneGroup(), "top", 206, 110, 40, 24);        // centre 226, 122
  Rect& first = button(stage.sceneGroup(), "first", 202, 142, 40, 24);    // centre 222, 154
  Rect& second = button(stage.sceneGroup(), "second", 278, 142, 40, 24);  // centre 298, 154
  input.setFocus(&first);
  struct Move {
    int dx, dy;
    const Rect* to;
  };
  // From first at (222, 154), top at (226, 122) is also slightly to the right and nearer, about 32
  // against 76 for second. Going right must still pick second, in the same row. The last move
  // finds no centre left of 222, so the focus stays.
  for (const Move& m : {Move{1, 0, &second}, Move{-1, 0, &first}, Move{0, -1, &top},
                        Move{0, 1, &first}, Move{-1, 0, &first}}) {
    input.moveFocus(m.dx, m.dy);
    input.deliver();
    EXPECT_EQ(input.focused(), m.to) << m.dx << "," << m.dy;
  }
}

TEST_F(InputTest, ArrowKeysPressBoundControlsInsteadOfMovingTheFocus) {
  Rect& right = button(stage.sceneGroup(), "right", 100, 240, 60, 60, false);
  Rect& jump = button(stage.sceneGroup(), "jump", 380, 240, 60, 60, false);
  input.bindControl("right", right);
  input.bindControl("jump", jump);
  // Keys bound to controls: "space" drives jump, pressed and released while "right" is still held,
  // so the two touches overlap. Both buttons decline, which is why a global entry follows each of
  // theirs.
  input.queueKey("right", KeyPhase::Down);
  input.queueKey("space", KeyPhase::Down);
  input.queueKey("space", KeyPhase::Up);
  input.queueKey("right", KeyPhase::Up);
  input.deliver();
  EXPECT_EQ(take(), (Log{"right:began", "global:began", "jump:began", "global:began", "jump:ended",
                         "global:ended", "right:ended", "global:ended"}));
  EXPECT_EQ(input.focused(), nullptr);
}

TEST_F(InputTest, HandledKeyGetsNoDefaultAction) {
  Rect& right = button(stage.sceneGroup(), "right", 100, 240, 60, 60);
  input.bindControl("right", right);
  std::vector<std::string> unhandled;
  input.unhandledKey = [&](const KeyEvent& e) { unhandled.push_back(e.keyName); };
  // Handles "right", which then neither presses its bound control nor reaches unhandledKey. "back"
  // is declined and goes on to it.
  events.addKey([](const KeyEvent& e) { return e.keyName == "right"; });
  input.queueKey("right", KeyPhase::Down);
  input.queueKey("back", KeyPhase::Down);
  input.deliver();
  EXPECT_EQ(take(), Log{});
  EXPECT_EQ(unhandled, std::vector<std::string>{"back"});
}

TEST_F(InputTest, PendingChangeOfSceneClosesTheSceneToTouches) {
  events.setEpoch(1);
  button(stage.sceneGroup(), "scene", 0, 0, 100, 100, false);
  button(stage.system(), "banner", 0, 0, 100, 20, false);
  // Mutes the epoch of the current scene, which closes the scene layer as well. The banner in the
  // system layer is still reached, and so is the fixture's global listener.
  events.muteThrough(1);
  tap(10, 10);
  EXPECT_EQ(take(), (Log{"banner:began", "global:began", "banner:ended", "global:ended"}));
}

TEST_F(InputTest, ListenerAskingForAChangeEndsTheTouchsWayThroughTheScene) {
  events.setEpoch(1);
  button(stage.sceneGroup(), "below", 0, 0, 100, 100, false);
  Rect& menu = stage.overlay().add<Rect>(0, 0, 100, 100);
  menu.setTouchListener([this](const TouchEvent&) {
    log.push_back("menu");
    // Muting takes effect while the touch is still on its way: the menu declines, yet "below" in
    // the scene is no longer tried.
    events.muteThrough(1);  // what gotoScene does
    return false;
  });
  touch(TouchPhase::Ended, 10, 10);
  EXPECT_EQ(take(), (Log{"menu", "global:ended"}));  // the global one is epoch 0
}

TEST_F(InputTest, ListenerRemovingTheObjectBelowIsSafe) {
  Rect& below = button(stage.sceneGroup(), "below", 0, 0, 100, 100);
  Rect& above = stage.sceneGroup().add<Rect>(0, 0, 100, 100);
  // Removes both objects while the touch is passing through them. "below" would have handled it,
  // so the global entry shows that an object taken off the stage is not called.
  above.setTouchListener([&](const TouchEvent&) {
    below.removeSelf();
    above.removeSelf();
    return false;
  });
  touch(TouchPhase::Began, 10, 10);
  EXPECT_EQ(take(), Log{"global:began"});
  EXPECT_EQ(stage.sceneGroup().numChildren(), 0);
}

TEST_F(InputTest, InputQueuedWhileDeliveringWaitsForTheNextFrame) {
  Rect& b = button(stage.sceneGroup(), "b", 0, 0, 100, 100);
  input.bindControl("b", b);
  b.setTouchListener([this](const TouchEvent& e) {
    log.push_back(std::string("b:") + toString(e.phase));
    // Queued from inside deliver, which handles only what was waiting when it began. The release
    // therefore stays in the queue, and a listener that keeps queueing input cannot keep deliver
    // from returning.
    if (e.phase == TouchPhase::Began) input.releaseControl("b");
    return true;
  });
  input.pressControl("b");
  input.deliver();
  EXPECT_EQ(take(), Log{"b:began"});
  EXPECT_EQ(input.queued(), 1u);
  input.deliver();
  EXPECT_EQ(take(), Log{"b:ended"});
}

}  // namespace
}  // namespace eng
