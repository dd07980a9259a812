/*
 * Steps a clock, timers and tweens by hand and checks both the values written to a rectangle and
 * the frames in which the start and completion callbacks run. Callbacks append to a shared log,
 * usually with the frame number, so one comparison covers order, timing and count. A frame lasts
 * about 33.3 ms: 100 ms ends at frame 3 and 1000 ms at frame 30. The later tests cancel tweens,
 * chain them or remove their object, some from inside a callback.
 */
#include "engine/time/Tweens.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/display/Group.h"
#include "engine/display/Shapes.h"
#include "engine/time/Timers.h"

namespace eng {
namespace {

class TweensTest : public ::testing::Test {
 protected:
  // `rect` is bound to a child of `root`, so `root` has to stay declared before it. The object
  // belongs to the group, and the reference dangles once it is removed and destroyed.
  TweensTest() : rect(root->add<Rect>(-5, -5, 10, 10)) {}  // centred at (0, 0)
  void run(int frames) {
    for (int i = 0; i < frames; ++i) {
      clock.advanceFrame();
      // Timers run before tweens, so what a timer removes is already gone when the tweens of the
      // same frame are updated.
      timers.update();
      tweens.update();
    }
  }
  std::string at() const { return "@" + std::to_string(clock.frame()); }

  Clock clock;
  Timers timers{clock};
  Tweens tweens{clock};
  std::shared_ptr<Group> root = std::make_shared<Group>();
  Rect& rect;
  std::vector<std::string> log;
};

TEST_F(TweensTest, ReachesEveryTargetExactlyAtTheEnd) {
  TweenParams p;
  p.time = 1000;
  p.x = 100.3f;
  p.y = -50.7f;
  p.rotation = 90;
  p.xScale = -1;
  p.yScale = 2.5f;
  p.alpha = 0.3f;
  p.onComplete = [&](DisplayObject&) { log.push_back("complete" + at()); };
  tweens.to(rect, p);
  run(15);
  EXPECT_NEAR(rect.x(), 50.15f, 1e-3);  // linear by default: half way at half time
  EXPECT_NEAR(rect.alpha(), 0.65f, 1e-3);
  run(14);
  EXPECT_TRUE(log.empty());
  // Frame 29 must still be short of the target, which shows that the exact values below arrive
  // with frame 30 and not earlier.
  EXPECT_NE(rect.x(), 100.3f);
  run(1);
  // Compared without a tolerance: the last step has to land on the target itself, not on an
  // interpolated value that is off by a rounding error.
  EXPECT_EQ(rect.x(), 100.3f);
  EXPECT_EQ(rect.y(), -50.7f);
  EXPECT_EQ(rect.rotation(), 90.0f);
  EXPECT_EQ(rect.xScale(), -1.0f);
  EXPECT_EQ(rect.yScale(), 2.5f);
  EXPECT_EQ(rect.alpha(), 0.3f);
  run(30);
  EXPECT_EQ(log, std::vector<std::string>{"complete@30"});
  EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweensTest, EasingsRunFromZeroToOne) {
  // The ends must be exact, while the middle only has to lie strictly between them, since the
  // curves differ there.
  for (Easing e : {Easing::Linear, Easing::InQuad, Easing::OutQuad, Easing::InOutQuad}) {
    EXPECT_EQ(ease(e, 0), 0.0f);
    EXPECT_EQ(ease(e, 1), 1.0f);
    EXPECT_GT(ease(e, 0.5f), 0.0f);
    EXPECT_LT(ease(e, 0.5f), 1.0f);
  }
}

TEST_F(TweensTest, DelayThenStartThenCompleteOnce) {
  TweenParams p;
  p.delay = 500;
  p.time = 500;
  p.x = 30;
  p.onStart = [&](DisplayObject& obj) {
    // The cast truncates, so an end value slightly below 30 would be logged as 29 and fail the
    // comparison.
    log.push_back("start" + at() + " x=" + std::to_string(static_cast<int>(obj.x())));
  };
  p.onComplete = [&](DisplayObject& obj) {
    log.push_back("complete" + at() + " x=" + std::to_string(static_cast<int>(obj.x())));
  };
  tweens.to(rect, p);
  run(10);
  // The starting value is read when the delay ends, not when `to` is called, so the move runs from
  // 10 to 30 over frames 15 to 30.
  rect.setX(10);  // moved during the delay: the tween starts from here
  run(4);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(rect.x(), 10.0f);
  run(1);  // 500 ms: start, before any change
  EXPECT_EQ(log, std::vector<std::string>{"start@15 x=10"});
  run(60);
  EXPECT_EQ(log, (std::vector<std::string>{"start@15 x=10", "complete@30 x=30"}));
}

TEST_F(TweensTest, CancelledTweenStopsWhereItIsWithoutCompletion) {
  TweenParams p;
  p.time = 1000;
  p.x = 100;
  p.onComplete = [&](DisplayObject&) { log.push_back("complete"); };
  const TweenId id = tweens.to(rect, p);
  run(15);
  tweens.cancel(id);
  const float stopped = rect.x();
  run(30);
  EXPECT_EQ(rect.x(), stopped);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(tweens.isActive(id));
}

TEST_F(TweensTest, RemovedObjectEndsTheTweenQuietly) {
  auto& other = root->add<Rect>(0, 0, 10, 10);
  TweenParams p;
  p.time = 1000;
  p.x = 100;
  p.onStart = [&](DisplayObject&) { log.push_back("start"); };
  p.onComplete = [&](DisplayObject&) { log.push_back("complete"); };
  tweens.to(rect, p);
  // The copy carries the same callbacks, so a start or completion from either tween would appear
  // in the one log.
  TweenParams delayed = p;
  delayed.delay = 300;
  tweens.to(other, delayed);
  run(5);
  EXPECT_EQ(log, std::vector<std::string>{"start"});
  rect.removeSelf();   // destroyed now: its tween must never touch it again
  other.removeSelf();  // before its delay has passed: not even a start
  run(60);
  EXPECT_EQ(log, std::vector<std::string>{"start"});
  EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweensTest, ObjectRemovedByATimerInTheSameFrameIsNotTouched) {
  TweenParams p;
  p.time = 100;
  p.x = 100;
  p.onComplete = [&](DisplayObject&) { log.push_back("complete"); };
  tweens.to(rect, p);
  // Timer and tween both fall due at 100 ms. The timer goes first, so the tween finds its object
  // gone and must skip both the final write and the completion.
  timers.add(100, [&] { rect.removeSelf(); });  // frame 3, just before the tween's end
  run(10);
  EXPECT_TRUE(log.empty());
}

TEST_F(TweensTest, CompletionStartsTheNextLinkAndCancelsItself) {
  // An endless chain of moves, as hazards do: each completion starts the next tween and
  // cancels its own (already completed) one, which must change nothing.
  std::function<void(float)> leg;
  std::vector<TweenId> ids;
  leg = [&](float target) {
    TweenParams p;
    p.time = 100;
    p.x = target;
    // `target` is captured by value because it is a parameter of a `leg` call that has returned
    // long before the completion runs.
    p.onComplete = [&, target](DisplayObject& obj) {
      log.push_back("at " + std::to_string(static_cast<int>(obj.x())) + at());
      // Read before `leg` appends the next id; taken afterwards, it would name the new tween, and
      // the cancel would break the chain.
      const TweenId self = ids.back();
      leg(target == 0 ? 60.0f : 0.0f);
      tweens.cancel(self);
    };
    ids.push_back(tweens.to(rect, p));
  };
  leg(60);
  run(12);
  EXPECT_EQ(log, (std::vector<std::string>{"at 60@3", "at 0@6", "at 60@9", "at 0@12"}));
  // Four legs of three frames have ended by frame 12, and the one left is the fifth, started by
  // the last completion.
  EXPECT_EQ(tweens.activeCount(), 1u);
}

TEST_F(TweensTest, CompletionMayCancelAnotherTweenEndingTheSameFrame) {
  auto& other = root->add<Rect>(0, 0, 10, 10);
  TweenId second = 0;
  TweenParams first;
  first.time = 100;
  first.x = 10;
  // Both tweens end in frame 3 and this one was added first, so its completion runs while the
  // second is still waiting for its own.
  first.onComplete = [&](DisplayObject&) {
    log.push_back("first");
    tweens.cancel(second);
  };
  TweenParams p2;
  p2.time = 100;
  p2.x = 10;
  p2.onComplete = [&](DisplayObject&) { log.push_back("second"); };
  tweens.to(rect, first);
  second = tweens.to(other, p2);
  run(5);
  EXPECT_EQ(log, std::vector<std::string>{"first"});
}

TEST_F(TweensTest, CallbackMayRemoveItsOwnObject) {
  TweenParams p;
  // With no duration the tween starts and completes in the first update.
  p.time = 0;
  p.alpha = 0;
  p.onComplete = [&](DisplayObject& obj) {
    obj.removeSelf();
    log.push_back(obj.isRemoved() ? "gone" : "still there");  // deferred to the return
  };
  Ref<DisplayObject> ref(rect);
  tweens.to(rect, p);
  run(1);
  EXPECT_EQ(log, std::vector<std::string>{"still there"});
  EXPECT_EQ(ref.get(), nullptr);
}

TEST_F(TweensTest, StartCallbackCancellingItsTweenStopsIt) {
  TweenId id = 0;
  TweenParams p;
  p.time = 100;
  p.x = 100;
  // `id` is filled in when `to` returns, so this relies on the start callback running in a later
  // update and not inside `to`.
  p.onStart = [&](DisplayObject&) { tweens.cancel(id); };
  p.onComplete = [&](DisplayObject&) { log.push_back("complete"); };
  id = tweens.to(rect, p);
  run(10);
  // The cancel also stops the write of the frame in which the tween starts, so x stays at its
  // initial 0.
  EXPECT_EQ(rect.x(), 0.0f);
  EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace eng
