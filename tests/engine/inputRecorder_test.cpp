/*
 * Records keys, touches and controls under frame numbers, writes them out as replay text and
 * parses that text again, so writer and reader are held to each other. The second test covers the
 * limits: a recorder has a fixed capacity and accepts only certain names. Whatever it cannot keep
 * is left out whole and reported through overflowed or lossy.
 */
#include "engine/input/InputRecorder.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/input/Replay.h"

namespace eng {
namespace {

// Uses EXPECT because gtest's ASSERT macros need a function returning void. On failure it prints
// the error with the text and returns whatever steps were read.
std::vector<ReplayStep> parsed(const std::string& text) {
  std::istringstream in(text);
  std::vector<ReplayStep> steps;
  std::string error;
  EXPECT_TRUE(parseReplay(in, steps, error)) << error << "\n" << text;
  return steps;
}

TEST(InputRecorder, WritesWhatItSawAsAReplayThatReadsBackTheSame) {
  InputRecorder rec(16);
  rec.key(3, "right", KeyPhase::Down);
  rec.touch(3, TouchPhase::Began, 12.345678f, -0.1f, 2);
  rec.control(4, "jump", true);
  rec.touch(9, TouchPhase::Moved, 479.99f, 319.5f, 1001);
  rec.control(10, "jump", false);
  rec.key(12, "right", KeyPhase::Up);
  rec.touch(12, TouchPhase::Cancelled, 0, 0, 2);
  const auto steps = parsed(rec.write());
  ASSERT_EQ(steps.size(), 7u);
  using K = ReplayStep::Kind;
  EXPECT_EQ(steps[0].kind, K::Key);
  EXPECT_EQ(steps[0].name, "right");
  EXPECT_EQ(steps[1].kind, K::Touch);
  EXPECT_EQ(steps[1].x, 12.345678f);  // exactly the float it was
  EXPECT_EQ(steps[1].y, -0.1f);
  EXPECT_EQ(steps[1].id, 2);
  EXPECT_EQ(steps[2].kind, K::Press);
  EXPECT_EQ(steps[3].phase, TouchPhase::Moved);
  EXPECT_EQ(steps[3].x, 479.99f);
  EXPECT_EQ(steps[4].kind, K::Release);
  EXPECT_EQ(steps[5].keyPhase, KeyPhase::Up);
  EXPECT_EQ(steps[6].phase, TouchPhase::Cancelled);
  EXPECT_EQ(steps[6].frame, 12u);

  // Part of it, counted from a later frame: frame 3 is left out, frame 4 becomes 1.
  const auto tail = parsed(rec.write(0, 3));
  // Two of the seven entries are on frame 3, which leaves five.
  ASSERT_EQ(tail.size(), 5u);
  EXPECT_EQ(tail[0].frame, 1u);
  EXPECT_EQ(tail[0].name, "jump");
  // The first argument skips that many entries: 7 - 5 = 2.
  EXPECT_EQ(parsed(rec.write(5)).size(), 2u);
}

TEST(InputRecorder, AFullStoreAndAnUnwritableNameAreSaidNeverCut) {
  InputRecorder rec(2);
  rec.key(1, "a", KeyPhase::Down);
  rec.key(1, "a", KeyPhase::Up);
  EXPECT_FALSE(rec.overflowed());
  rec.key(2, "a", KeyPhase::Down);
  EXPECT_TRUE(rec.overflowed());
  EXPECT_EQ(rec.size(), 2u);

  struct Case {
    std::string name;
    bool lossy;
  };
  // A name of exactly kNameMax characters fits; one more and it is refused, not shortened.
  const Case cases[] = {{"left_shift", false},
                        {std::string(InputRecorder::kNameMax, 'k'), false},
                        {std::string(InputRecorder::kNameMax + 1, 'k'), true},
                        {"two words", true},
                        {"#", true},
                        {"", true}};
  for (const Case& c : cases) {
    InputRecorder r(4);
    r.key(1, c.name, KeyPhase::Down);
    EXPECT_EQ(r.lossy(), c.lossy) << c.name;
    EXPECT_EQ(r.size(), c.lossy ? 0u : 1u) << c.name;
    // A refused name leaves no step, and indexing an empty vector is undefined.
    if (!c.lossy) {
      EXPECT_EQ(parsed(r.write())[0].name, c.name);
    }
  }
  // Clearing resets the entries and the overflow flag but keeps the capacity.
  rec.clear();
  EXPECT_FALSE(rec.overflowed());
  EXPECT_EQ(rec.size(), 0u);
  EXPECT_EQ(rec.capacity(), 2u);
}

}  // namespace
}  // namespace eng
