/*
 * Runs timerManager on a test game's engine timers and steps frames of about 33 ms to see when
 * callbacks fire. The handles collect in db, finished ones included, until cancelAll empties it.
 */
#include "game/classes/timerManager.h"

#include <gtest/gtest.h>

#include "../../support/TestGame.h"

namespace lumidor {
namespace {

class TimerStash : public ::testing::Test {
 protected:
  test::TestGame t;
  timerManager stash{t.engine().timers};
};

TEST_F(TimerStash, PauseKeepsTheRemainingTimeAndResumeGoesOn) {
  int fired = 0;
  stash.add(
      1000, [&] { ++fired; }, 0);
  t.frames(15);
  stash.pauseAll();
  stash.pauseAll();  // the pause button and the back key may both pause
  t.frames(300);
  EXPECT_EQ(fired, 0);
  stash.resumeAll();
  stash.resumeAll();
  // 15 + 14 frames come to about 967 ms of running time, just short of 1000; two more pass it. The
  // 300 paused frames must not count.
  t.frames(14);
  EXPECT_EQ(fired, 0);
  t.frames(2);
  EXPECT_EQ(fired, 1);
}

TEST_F(TimerStash, CancelAllStopsEveryTimerAndEmptiesTheList) {
  int a = 0, b = 0;
  stash.add(
      100, [&] { ++a; }, 1);
  stash.add(
      500, [&] { ++b; }, 0);
  t.frames(10);  // the first has finished; its handle stays
  EXPECT_EQ(stash.db.size(), 2u);
  EXPECT_EQ(a, 1);
  stash.pauseAll();
  stash.resumeAll();  // touching the finished one does nothing
  stash.cancelAll();
  EXPECT_TRUE(stash.db.empty());
  t.frames(60);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
  stash.add(100, [&] { ++a; });
  EXPECT_EQ(stash.db.size(), 1u);
}

TEST_F(TimerStash, RepeatCountsAndForever) {
  int three = 0, forever = 0, minusOne = 0;
  stash.add(
      100, [&] { ++three; }, 3);
  stash.add(
      100, [&] { ++forever; }, 0);
  stash.add(
      100, [&] { ++minusOne; }, -1);
  t.frames(60);  // 2000 ms
  EXPECT_EQ(three, 3);
  // 2000 ms would fit 20 repeats, but rounding up to whole frames can stretch each to 4 frames,
  // and 60 / 4 = 15.
  EXPECT_GE(forever, 15);
  EXPECT_EQ(minusOne, forever);
}

}  // namespace
}  // namespace lumidor
