// A touch listener is kept alive by its own dispatch: it may replace or drop itself and go on
// using what it captured.

#include <gtest/gtest.h>

#include <memory>

#include "engine/display/Display.h"

namespace eng {
namespace {

TEST(TouchListenerTest, ListenerThatReplacesOrDropsItselfKeepsItsCapturesToTheEnd) {
  for (const bool drop : {false, true}) {
    SCOPED_TRACE(drop ? "drops itself" : "replaces itself");
    Group root;
    Rect& r = root.add<Rect>(0, 0, 10, 10);
    int replacementCalls = 0;
    auto captured = std::make_shared<int>(41);
    r.setTouchListener([&r, &replacementCalls, drop, captured](const TouchEvent&) {
      if (drop) {
        r.setTouchListener({});
      } else {
        r.setTouchListener([&replacementCalls](const TouchEvent&) {
          ++replacementCalls;
          return false;
        });
      }
      // The closure that held `captured` is no longer the object's: it must still be alive.
      return ++*captured == 42;
    });
    const std::weak_ptr<int> watch = captured;
    captured.reset();

    EXPECT_TRUE(r.dispatchTouch({}));
    EXPECT_TRUE(watch.expired());  // the old listener went once its call returned
    EXPECT_EQ(r.hasTouchListener(), !drop);
    EXPECT_FALSE(r.dispatchTouch({}));  // the replacement does not handle it; none is there
    EXPECT_EQ(replacementCalls, drop ? 0 : 1);
  }
}

TEST(TouchListenerTest, EmptyListenerIsNoListener) {
  Group root;
  Rect& r = root.add<Rect>(0, 0, 10, 10);
  r.setTouchListener([](const TouchEvent&) { return true; });
  ASSERT_TRUE(r.hasTouchListener());
  r.setTouchListener(TouchListener{});
  EXPECT_FALSE(r.hasTouchListener());
  EXPECT_FALSE(r.dispatchTouch({}));
}

}  // namespace
}  // namespace eng
