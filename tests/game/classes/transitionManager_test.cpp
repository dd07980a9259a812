/*
 * Runs scripted cases against transitionManager, which keeps an entry for each tween it starts,
 * and checks its counters, its frozen flag and the objects moved. A case's script runs first, then
 * the common field checks, then the case's own check. Completing a tween removes its entry,
 * pauseAll keeps entries but drops their running tweens, and cancelAll empties the registry and
 * restarts the ids. Frames last about 33 ms, so 31 of them carry a 1000 ms tween to its end.
 */
#include "game/classes/transitionManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "../../support/TestGame.h"
#include "engine/display/Display.h"
#include "engine/scene/Stage.h"
#include "support/ParamName.h"

namespace lumidor {
namespace {

// Each case drives one registry through a script of adds, freezes, clearings and frames, then
// checks its fields and what the tweened objects did.
struct Fixture {
  test::TestGame t;
  // Declared after t because it is built on that game's tweens; members are also destroyed in
  // reverse order, so it goes before the engine does.
  transitionManager tm{t.engine().tweens};
  std::vector<eng::Rect*> objs;
  std::vector<int> completions;  // index of each tween that completed, in order

  // Creates objects on demand and fills any gap below i, so a first call with 1 makes objects 0
  // and 1. The display group holds the objects and the vector just points at them.
  eng::Rect& obj(int i) {
    while (static_cast<int>(objs.size()) <= i)
      objs.push_back(&t.engine().display.newRect(t.engine().stage.sceneGroup(), 0, 0, 10, 10));
    return *objs[static_cast<size_t>(i)];
  }
  /// A 1000 ms linear tween of x to 100 on object i.
  int add(int i, std::function<void()> then = {}, double timeMs = 1000) {
    eng::TweenParams p;
    p.time = timeMs;
    p.x = 100;
    // The index is recorded before the extra callback runs, so a callback that freezes or clears
    // still leaves its completion in the list. The lambda captures this, so a Fixture must not be
    // copied or moved once a tween is added.
    p.onComplete = [this, i, then](eng::DisplayObject&) {
      completions.push_back(i);
      if (then) then();
    };
    return tm.add(obj(i), p);
  }
  void frames(int n) { t.frames(n); }
};

// The fields from goingOn to dbSize are the state expected once the script has ended.
struct Case {
  const char* name;
  std::function<void(Fixture&)> script;
  int goingOn;
  // The id the next add will get, not the last one given: 3 after two adds.
  int transitionId;
  bool paused;
  std::size_t dbSize;
  std::function<void(Fixture&)> check;  // extra checks, may be empty
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const std::vector<Case> kCases = {
    {"ids count up from 1 and a completion forgets its entry",
     [](Fixture& f) {
       EXPECT_EQ(f.add(0), 1);
       EXPECT_EQ(f.add(1, {}, 3000), 2);
       f.frames(31);
     },
     1, 3, false, 1,
     [](Fixture& f) {
       EXPECT_EQ(f.completions, std::vector<int>{0});
       EXPECT_FLOAT_EQ(f.obj(0).x(), 100);
       EXPECT_EQ(f.tm.db.count(2), 1u);
     }},
    {"a freeze stops every tween where it is and keeps the entries",
     [](Fixture& f) {
       f.add(0);
       f.add(1);
       f.frames(15);
       EXPECT_TRUE(f.tm.pauseAll());
       f.frames(60);
     },
     2, 3, true, 2,
     [](Fixture& f) {
       EXPECT_TRUE(f.completions.empty());
       // 15 frames are about 500 ms, half of the linear tween, so x stopped near 50. Had it not
       // frozen, the 60 later frames would have taken it to 100.
       EXPECT_GT(f.obj(0).x(), 30);
       EXPECT_LT(f.obj(0).x(), 70);
       EXPECT_FALSE(f.tm.db.at(1).transition.has_value());
     }},
    {"a second freeze before the clearing does nothing",
     [](Fixture& f) {
       f.add(0);
       EXPECT_TRUE(f.tm.pauseAll());
       EXPECT_FALSE(f.tm.pauseAll());
     },
     1,
     2,
     true,
     1,
     {}},
    {"a clearing after a freeze empties the registry and ids start at 1 again",
     [](Fixture& f) {
       f.add(0);
       f.add(1);
       f.tm.pauseAll();
       EXPECT_TRUE(f.tm.cancelAll());
       EXPECT_EQ(f.add(2), 1);
     },
     1,
     2,
     false,
     1,
     {}},
    {"freezing with no tween marks it frozen; the clearing returns false and unfreezes",
     [](Fixture& f) {
       EXPECT_TRUE(f.tm.pauseAll());
       EXPECT_TRUE(f.tm.paused);
       // False because there was no entry to clear, yet the frozen flag must still be lowered;
       // otherwise the next pauseAll would be refused as a second freeze.
       EXPECT_FALSE(f.tm.cancelAll());
       EXPECT_FALSE(f.tm.paused);
       f.add(0);
       EXPECT_TRUE(f.tm.pauseAll());  // the next level's freeze works again
       f.frames(40);
     },
     1, 2, true, 1, [](Fixture& f) { EXPECT_TRUE(f.completions.empty()); }},
    {"a tween added while frozen runs to its end",
     [](Fixture& f) {
       f.add(0);
       f.tm.pauseAll();
       // The frozen entry 1 is still in the registry, so the ids go on to 2 rather than starting
       // again.
       EXPECT_EQ(f.add(1), 2);
       f.frames(31);
     },
     1, 3, true, 1,
     [](Fixture& f) {
       EXPECT_EQ(f.completions, std::vector<int>{1});
       EXPECT_FLOAT_EQ(f.obj(1).x(), 100);
     }},
    {"a tween added while frozen is stopped by a clearing that comes first",
     [](Fixture& f) {
       f.tm.pauseAll();
       f.add(0);
       f.frames(10);
       f.tm.cancelAll();
       f.frames(40);
     },
     0, 1, false, 0,
     [](Fixture& f) {
       EXPECT_TRUE(f.completions.empty());
       // It ran for 10 frames, about 333 ms, so x is near 33 and stays there after the clearing.
       EXPECT_LT(f.obj(0).x(), 50);
     }},
    {"a completion callback that freezes: its own entry goes, the others freeze",
     [](Fixture& f) {
       f.add(
           0, [&f] { EXPECT_TRUE(f.tm.pauseAll()); }, 500);
       f.add(1, {}, 2000);
       // Enough to end the 500 ms tween, whose callback then freezes the 2000 ms one at about a
       // quarter of its way. The 60 frames after that would finish it if the freeze had missed it.
       f.frames(16);
       f.frames(60);
     },
     1, 3, true, 1,
     [](Fixture& f) {
       EXPECT_EQ(f.completions, std::vector<int>{0});
       EXPECT_EQ(f.tm.db.count(2), 1u);
       EXPECT_LT(f.obj(1).x(), 50);
     }},
    {"a completion callback that clears and adds again keeps the new entry",
     [](Fixture& f) {
       f.add(
           0,
           [&f] {
             EXPECT_TRUE(f.tm.cancelAll());
             // The forgetting of the completed entry must not erase by id alone, or it would
             // remove this new tween, which now holds the same id.
             EXPECT_EQ(f.add(1, {}, 5000), 1);  // reuses id 1 while entry 1 completes
           },
           500);
       f.frames(20);
     },
     1, 2, false, 1,
     [](Fixture& f) {
       EXPECT_EQ(f.tm.db.at(1).object.get(), &f.obj(1));
       EXPECT_TRUE(f.tm.db.at(1).transition.has_value());
     }},
    {"a removed object's tween ends quietly and its entry waits for the clearing",
     [](Fixture& f) {
       f.add(0);
       f.frames(5);
       f.obj(0).removeSelf();
       f.frames(40);
       EXPECT_EQ(f.tm.goingOn, 1);
       EXPECT_TRUE(f.tm.cancelAll());
     },
     0, 1, false, 0, [](Fixture& f) { EXPECT_TRUE(f.completions.empty()); }},
};

class TransitionRegistryCase : public ::testing::TestWithParam<Case> {};

TEST_P(TransitionRegistryCase, EndsInTheExpectedState) {
  const Case& c = GetParam();
  Fixture f;
  c.script(f);
  EXPECT_EQ(f.tm.goingOn, c.goingOn);
  EXPECT_EQ(f.tm.transitionId, c.transitionId);
  EXPECT_EQ(f.tm.paused, c.paused);
  EXPECT_EQ(f.tm.db.size(), c.dbSize);
  // goingOn is a separate counter, so it is compared with the registry's real size after every
  // script, callbacks and clearings included.
  EXPECT_EQ(static_cast<std::size_t>(f.tm.goingOn), f.tm.db.size());
  if (c.check) c.check(f);
}

INSTANTIATE_TEST_SUITE_P(Cases, TransitionRegistryCase, ::testing::ValuesIn(kCases),
                         eng::test::PrintedName());

}  // namespace
}  // namespace lumidor
