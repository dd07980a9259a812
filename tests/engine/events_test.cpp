/*
 * Checks how Events adds, removes, mutes and calls listeners for frames, keys, touches and
 * collisions. Most tests use the fixture's single Events and a log to which listeners append
 * strings; after a dispatch the log shows who ran and in what order. Several listeners change the
 * same Events while it is dispatching, which fixes the rules for removal, addition and muting in
 * mid-dispatch. Epochs tie listeners to the value set when they were added, so that a group of
 * them can be silenced without being removed.
 */
#include "engine/input/Events.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/display/Group.h"
#include "engine/display/Shapes.h"

namespace eng {
namespace {

class EventsTest : public ::testing::Test {
 protected:
  // Copies the name into the listener, so a temporary string may be passed. The returned id
  // matters only to a test that removes the listener later.
  ListenerId frameLogger(const std::string& name) {
    return events.addEnterFrame([this, name] { log.push_back(name); });
  }

  Events events;
  std::vector<std::string> log;
};

TEST_F(EventsTest, EnterFrameListenersRunInTheOrderAdded) {
  frameLogger("a");
  frameLogger("b");
  frameLogger("c");
  events.dispatchEnterFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(events.count(), 3u);
}

TEST_F(EventsTest, RemovalAndAdditionDuringADispatch) {
  // Declared ahead of the lambda, which captures both by reference: the real ids exist only once
  // addEnterFrame has returned, and the lambda reads them later, during the dispatch.
  ListenerId second = 0;
  ListenerId self = 0;
  self = events.addEnterFrame([&] {
    log.push_back("first");
    events.remove(second);  // later in this dispatch: not called
    events.remove(self);    // itself: finishes this call, never called again
    frameLogger("added");   // waits for the next dispatch
    // Enough to reallocate a vector that grew while listeners ran.
    for (int i = 0; i < 50; ++i) events.addEnterFrame([] {});
  });
  second = frameLogger("second");
  frameLogger("third");
  events.dispatchEnterFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"first", "third"}));
  log.clear();
  events.dispatchEnterFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"third", "added"}));
  // "third", "added" and the 50 empty listeners remain; "first" and "second" are gone.
  EXPECT_EQ(events.count(), 52u);
}

TEST_F(EventsTest, RemoveAllDuringADispatchStopsEveryoneElse) {
  events.addEnterFrame([&] {
    log.push_back("first");
    events.removeAll();
    frameLogger("added after the clearing");  // kept: added after removeAll
  });
  frameLogger("second");
  events.dispatchEnterFrame();
  EXPECT_EQ(log, std::vector<std::string>{"first"});
  // removeAll also drops the listener that is running, so only the late one is counted.
  EXPECT_EQ(events.count(), 1u);
  log.clear();
  events.dispatchEnterFrame();
  EXPECT_EQ(log, std::vector<std::string>{"added after the clearing"});
}

TEST_F(EventsTest, EveryListenerRunsAndAnyOneHandles) {
  struct Case {
    const char* name;
    // One key and one touch listener are added per answer, so the size is also the expected number
    // of calls.
    std::vector<bool> answers;
    bool handled;
  };
  const Case cases[] = {
      {"nobody", {}, false},
      {"all decline", {false, false}, false},
      {"the first handles, the second still runs", {true, false}, true},
      {"the last handles", {false, false, true}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh Events per row keeps listeners of earlier rows out of the counts.
    Events local;
    int keyCalls = 0, touchCalls = 0;
    for (bool answer : c.answers) {
      local.addKey([&keyCalls, answer](const KeyEvent& e) {
        EXPECT_EQ(e.keyName, "back");
        ++keyCalls;
        return answer;
      });
      local.addTouch([&touchCalls, answer](const TouchEvent& e) {
        EXPECT_EQ(e.target, nullptr);
        ++touchCalls;
        return answer;
      });
    }
    EXPECT_EQ(local.dispatchKey({"back", KeyPhase::Up}), c.handled);
    auto root = std::make_shared<Group>();
    TouchEvent touch;
    touch.phase = TouchPhase::Ended;
    touch.target = &root->add<Rect>(0, 0, 1, 1);  // globals never see a target
    EXPECT_EQ(local.dispatchTouch(touch), c.handled);
    EXPECT_EQ(keyCalls, static_cast<int>(c.answers.size()));
    EXPECT_EQ(touchCalls, static_cast<int>(c.answers.size()));
  }
}

TEST_F(EventsTest, KindsAreKeptApart) {
  int frames = 0, keys = 0, touches = 0, collisions = 0;
  events.addEnterFrame([&] { ++frames; });
  events.addKey([&](const KeyEvent&) {
    ++keys;
    return false;
  });
  events.addTouch([&](const TouchEvent&) {
    ++touches;
    return false;
  });
  events.addCollision([&](const CollisionEvent&) { ++collisions; });
  events.dispatchCollision({});
  events.dispatchCollision({});
  events.dispatchKey({"x"});
  EXPECT_EQ(frames, 0);
  EXPECT_EQ(keys, 1);
  EXPECT_EQ(touches, 0);
  EXPECT_EQ(collisions, 2);
  EXPECT_EQ(events.addEnterFrame({}), 0u);  // an empty function is not a listener
  // One listener of each kind; the refused empty function adds nothing.
  EXPECT_EQ(events.count(), 4u);
}

TEST_F(EventsTest, MutedEpochsHearNothingUntilUnmuted) {
  frameLogger("run");  // epoch 0: belongs to the run, never muted
  events.setEpoch(1);
  frameLogger("scene1");
  events.setEpoch(2);
  frameLogger("scene2");
  events.muteThrough(2);  // leaving scene 2
  events.dispatchEnterFrame();
  EXPECT_EQ(log, std::vector<std::string>{"run"});
  events.setEpoch(3);
  // Lowering the mark brings scene1 and scene2 back in their old places, since muting skips
  // listeners without removing them.
  events.muteThrough(0);
  frameLogger("scene3");
  log.clear();
  events.dispatchEnterFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"run", "scene1", "scene2", "scene3"}));
}

TEST_F(EventsTest, MutingInsideADispatchSilencesTheRestAtOnce) {
  events.setEpoch(4);
  events.addKey([&](const KeyEvent&) {
    log.push_back("asks for a change");
    // Muting is looked at before each listener, not once per dispatch. The second listener, also
    // of epoch 4, is skipped, so its true never reaches the result.
    events.muteThrough(4);
    return false;
  });
  events.addKey([&](const KeyEvent&) {
    log.push_back("too late");
    return true;
  });
  EXPECT_FALSE(events.dispatchKey({"back"}));
  EXPECT_EQ(log, std::vector<std::string>{"asks for a change"});
}

TEST_F(EventsTest, ListenerRemovalsOfObjectsWaitUntilTheListenerReturns) {
  auto root = std::make_shared<Group>();
  Rect& rect = root->add<Rect>(0, 0, 10, 10);
  // Watches the rectangle without keeping it alive, so get() turns null once the object is
  // destroyed.
  Ref<DisplayObject> ref(rect);
  bool aliveInside = false;
  events.addEnterFrame([&] {
    // The group gives up the rectangle here, yet it must live until this listener returns, because
    // code further down the listener may still use it.
    rect.removeSelf();
    aliveInside = ref.get() != nullptr;
  });
  events.dispatchEnterFrame();
  EXPECT_TRUE(aliveInside);
  EXPECT_EQ(ref.get(), nullptr);
}

}  // namespace
}  // namespace eng
