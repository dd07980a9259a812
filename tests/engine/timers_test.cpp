/*
 * Steps a Clock and a Timers by hand, one frame at a time, and checks the frame numbers in which
 * callbacks fire. The clock advances before the timers update, so a callback reads the number of
 * the frame it fires in. A frame lasts about 33.3 ms, which puts 1000 ms at frame 30. The table
 * tests build a clock and timers of their own for each row, while the others use the fixture's.
 * The last tests change timers or display objects from inside a callback, where the order within
 * one frame matters.
 */
#include "engine/time/Timers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/display/Group.h"
#include "engine/display/Shapes.h"

namespace eng {
namespace {

class TimersTest : public ::testing::Test {
 protected:
  // Runs frames as the engine does (clock, then timers); returns nothing, `frame()` tells.
  void run(int frames) {
    for (int i = 0; i < frames; ++i) {
      clock.advanceFrame();
      timers.update();
    }
  }
  int frame() const { return static_cast<int>(clock.frame()); }
  // A callback that records the frame it fires in.
  std::function<void()> recorder(std::vector<int>& into) {
    // The closure keeps a reference to the vector, so the vector must outlive any later run that
    // can still fire the timer.
    return [this, &into] { into.push_back(frame()); };
  }

  // Declared before `timers`: members are built in this order, and `timers` is constructed from
  // the clock.
  Clock clock;
  Timers timers{clock};
};

struct FiringCase {
  const char* name;
  double delayMs;
  // A positive count is the total number of firings, so 3 fires three times, not once plus three
  // repeats.
  int repeat;
  int frames;
  std::vector<int> firedAt;
};

TEST_F(TimersTest, FiresAtTheDueFramesAtMostOncePerFrame) {
  // A 10 ms delay falls due about three times within one frame but fires once, so its five repeats
  // take frames 1 to 5.
  const FiringCase cases[] = {
      {"one shot of a second", 1000, 1, 90, {30}},
      {"three repeats", 100, 3, 30, {3, 6, 9}},
      {"0 repeats forever", 1000, 0, 95, {30, 60, 90}},
      {"-1 repeats forever", 500, -1, 62, {15, 30, 45, 60}},
      {"short delay: once a frame", 10, 5, 20, {1, 2, 3, 4, 5}},
      {"zero delay", 0, 1, 5, {1}},
      {"negative delay counts as 0", -50, 2, 5, {1, 2}},
  };
  for (const FiringCase& c : cases) {
    SCOPED_TRACE(c.name);
    Clock localClock;
    Timers local(localClock);
    std::vector<int> fired;
    local.add(
        c.delayMs, [&] { fired.push_back(static_cast<int>(localClock.frame())); }, c.repeat);
    for (int i = 0; i < c.frames; ++i) {
      localClock.advanceFrame();
      local.update();
    }
    EXPECT_EQ(fired, c.firedAt);
  }
}

TEST_F(TimersTest, FinishedTimerIsInactiveAndTouchingItDoesNothing) {
  std::vector<int> fired;
  const TimerId id = timers.add(100, recorder(fired), 1);
  run(3);
  ASSERT_EQ(fired, std::vector<int>{3});
  EXPECT_FALSE(timers.isActive(id));
  // The single repeat is used up, so pausing must not mark the id as paused, and resuming must not
  // revive it in the 30 frames below.
  timers.pause(id);
  EXPECT_FALSE(timers.isPaused(id));
  timers.resume(id);
  timers.cancel(id);
  run(30);
  EXPECT_EQ(fired, std::vector<int>{3});
  EXPECT_EQ(timers.activeCount(), 0u);
  // Ids that never existed are harmless too.
  timers.pause(0);
  timers.cancel(12345);
}

struct PauseCase {
  const char* name;
  std::vector<std::pair<int, char>> actions;  // (frame, 'p' pause | 'r' resume | 'c' cancel)
  std::vector<int> firedAt;
};

TEST_F(TimersTest, PauseKeepsTheRemainingTime) {
  // A 1000 ms timer added at time 0 (frame 30 if left alone).
  const PauseCase cases[] = {
      {"untouched", {}, {30}},
      {"pause at 10, resume at 110", {{10, 'p'}, {110, 'r'}}, {130}},
      {"second pause keeps the first's remaining time", {{10, 'p'}, {20, 'p'}, {40, 'r'}}, {60}},
      {"resume of a running timer does nothing", {{10, 'r'}, {20, 'r'}}, {30}},
      {"pause, resume, pause, resume", {{6, 'p'}, {12, 'r'}, {18, 'p'}, {24, 'r'}}, {42}},
      {"paused past its due time", {{29, 'p'}, {100, 'r'}}, {101}},
      {"cancel while paused", {{10, 'p'}, {20, 'c'}, {30, 'r'}}, {}},
      {"cancel", {{29, 'c'}}, {}},
  };
  for (const PauseCase& c : cases) {
    SCOPED_TRACE(c.name);
    Clock localClock;
    Timers local(localClock);
    std::vector<int> fired;
    const TimerId id =
        local.add(1000, [&] { fired.push_back(static_cast<int>(localClock.frame())); });
    // Runs well past 130, the latest expected firing, so a stray second firing would show up as
    // well.
    for (int f = 1; f <= 200; ++f) {
      localClock.advanceFrame();
      // Actions happen after the frame's timers, as a touch of the next frame would.
      local.update();
      for (auto [at, what] : c.actions) {
        if (at != f) continue;
        if (what == 'p') local.pause(id);
        if (what == 'r') local.resume(id);
        if (what == 'c') local.cancel(id);
      }
    }
    EXPECT_EQ(fired, c.firedAt);
  }
}

TEST_F(TimersTest, PausedTimerReportsWhatIsLeft) {
  const TimerId id = timers.add(1000, [] {});
  run(10);
  timers.pause(id);
  EXPECT_TRUE(timers.isPaused(id));
  EXPECT_TRUE(timers.isActive(id));
  // Ten frames use up about 333.3 ms and leave about 666.7; the 50 paused frames below must not
  // reduce that.
  EXPECT_NEAR(timers.remaining(id), 1000 - 10 * Clock::kFrameMs, 1e-6);
  run(50);
  EXPECT_NEAR(timers.remaining(id), 1000 - 10 * Clock::kFrameMs, 1e-6);
}

TEST_F(TimersTest, CallbackMayAddAndCancelTimers) {
  std::vector<std::string> log;
  // The callbacks capture these ids by reference, because each id is known only once `add` has
  // returned.
  TimerId later = 0;
  TimerId forever = 0;
  // Fires at frame 3: adds a new 100 ms timer, cancels `later` (due the same frame) and
  // stops `forever` after its second firing.
  timers.add(100, [&] {
    log.push_back("first@" + std::to_string(frame()));
    timers.add(100, [&] { log.push_back("added@" + std::to_string(frame())); });
    timers.cancel(later);
  });
  later = timers.add(100, [&] { log.push_back("later@" + std::to_string(frame())); });
  // The next due time counts from the previous due time, not from the firing. Due at 50 ms, it
  // fires in frame 2 (66.7 ms) and is due again at 100 ms, frame 3; counting from the firing would
  // give 116.7 ms and frame 4.
  forever = timers.add(
      50,
      [&] {
        log.push_back("forever@" + std::to_string(frame()));
        if (log.size() >= 3) timers.cancel(forever);  // cancels itself from its own callback
      },
      0);
  run(20);
  EXPECT_EQ(log, (std::vector<std::string>{"forever@2", "first@3", "forever@3", "added@6"}));
  EXPECT_EQ(timers.activeCount(), 0u);
}

TEST_F(TimersTest, ManyTimersAddedFromACallbackAllFireLater) {
  int fired = 0;
  timers.add(0, [&] {
    // With a delay of 0 these are due at once, yet they wait for the next update; otherwise a
    // callback that adds itself again could keep one update going forever.
    for (int i = 0; i < 200; ++i) timers.add(0, [&] { ++fired; });  // grows the storage
  });
  run(1);
  EXPECT_EQ(fired, 0);  // not in the frame they were added in
  run(1);
  EXPECT_EQ(fired, 200);
}

TEST_F(TimersTest, RemovalInsideACallbackWaitsUntilItReturns) {
  auto root = std::make_shared<Group>();
  Rect& rect = root->add<Rect>(0, 0, 10, 10);
  // Once the update is over `rect` is a dangling reference, so the checks below ask `ref`, which
  // turns null when the object is destroyed.
  Ref<DisplayObject> ref(rect);
  bool aliveInside = false;
  timers.add(0, [&] {
    rect.removeSelf();
    aliveInside = ref.get() != nullptr;
  });
  run(1);
  EXPECT_TRUE(aliveInside);
  EXPECT_EQ(ref.get(), nullptr);
  EXPECT_EQ(root->numChildren(), 0);
}

}  // namespace
}  // namespace eng
