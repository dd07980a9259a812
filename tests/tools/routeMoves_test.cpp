// A replay split into a person's moves, and the timing changes the route check plays.

#include "routeMoves.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace lumidor::route {
namespace {

Lines linesOf(const std::string& text) {
  std::istringstream in(text);
  Route route;
  std::string error;
  EXPECT_TRUE(readRoute(in, route, error)) << error;
  return route.lines;
}

std::vector<int> framesOf(const Lines& lines) {
  std::vector<int> frames;
  for (const Line& line : lines) frames.push_back(line.frame);
  return frames;
}

TEST(RouteMoves, ReadsTheHeaderBeforeTheFirstInput) {
  std::istringstream in(
      "# scene: mundo01.fase13_2\n"
      "# expect: win\n"
      "# frames: 1200   (how long)\n"
      "# data: checkpoint13  # the checkpoint held\n"
      "# scene: mundo01.fase1\n"
      "10 press right  # go\n"
      "# frames: 5\n"
      "\n"
      "20 release right\n");
  Route route;
  std::string error;
  ASSERT_TRUE(readRoute(in, route, error)) << error;
  EXPECT_EQ(route.scene, "mundo01.fase13_2");
  EXPECT_EQ(route.data, "checkpoint13");
  EXPECT_EQ(route.frames, 1200);
  ASSERT_EQ(route.lines.size(), 2u);
  EXPECT_EQ(route.lines[0], (Line{10, {"press", "right"}}));
  EXPECT_EQ(replayText(route.lines), "10 press right\n20 release right\n");

  std::istringstream bad("# scene: mundo01.fase1\nten press right\n");
  EXPECT_FALSE(readRoute(bad, route, error));
  EXPECT_EQ(error, "line 2: no frame");
}

struct MovesCase {
  const char* name;
  const char* replay;
  int gap;
  std::vector<std::size_t> starts;
};

class MoveStarts : public ::testing::TestWithParam<MovesCase> {};

TEST_P(MoveStarts, StartAfterAStopOfGapFrames) {
  EXPECT_EQ(moveStarts(linesOf(GetParam().replay), GetParam().gap), GetParam().starts);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MoveStarts,
    ::testing::Values(
        // Let go for 2 frames is no stop; 10 frames is.
        MovesCase{"Gap",
                  "10 press right\n20 release right\n22 press right\n30 release right\n"
                  "40 press jump\n41 release jump\n",
                  3,
                  {0, 4}},
        MovesCase{"ExactGap", "10 press right\n20 release right\n23 press left\n", 3, {0, 2}},
        // A jump tapped while right is held is part of the move.
        MovesCase{"HeldThrough",
                  "10 press right\n15 press jump\n16 release jump\n"
                  "30 release right\n40 press left\n",
                  3,
                  {0, 4}},
        // A key held down holds like a press; a key without a phase is down and up at once.
        MovesCase{
            "Keys", "10 key right down\n20 key right up\n30 key escape\n40 key r\n", 3, {0, 2, 3}},
        MovesCase{"Empty", "", 3, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RouteMoves, AMoveShiftsWithEverythingAfterIt) {
  const Lines lines = linesOf("10 press right\n20 release right\n30 press jump\n31 release jump\n");
  EXPECT_EQ(framesOf(*shiftedFrom(lines, 2, 5)), (std::vector<int>{10, 20, 35, 36}));
  EXPECT_EQ(framesOf(*shiftedFrom(lines, 2, -9)), (std::vector<int>{10, 20, 21, 22}));
  EXPECT_FALSE(shiftedFrom(lines, 2, -10));  // onto the line before it
  EXPECT_FALSE(shiftedFrom(lines, 0, -10));  // before frame 1
  EXPECT_EQ(framesOf(*shiftedFrom(lines, 0, -9)), (std::vector<int>{1, 11, 21, 22}));
}

TEST(RouteMoves, AnInputMovesAloneBetweenItsOwnControlsInputs) {
  const Lines lines = linesOf("10 press right\n12 press jump\n13 release jump\n14 release right\n");
  // Past the other controls' lines, which keep their place; lines of one frame keep the order
  // they are in.
  const auto late = shiftedAlone(lines, 1, -2);
  ASSERT_TRUE(late);
  EXPECT_EQ(framesOf(*late), (std::vector<int>{10, 10, 13, 14}));
  EXPECT_EQ((*late)[1].words[0], "press");
  EXPECT_EQ((*late)[1].words[1], "jump");
  const auto release = shiftedAlone(lines, 3, -2);
  ASSERT_TRUE(release);
  EXPECT_EQ((*release)[2], (Line{12, {"release", "right"}}));  // before the jump's release
  // Never onto or past the press or release of its own control.
  EXPECT_FALSE(shiftedAlone(lines, 1, 1));
  EXPECT_FALSE(shiftedAlone(lines, 2, -1));
  EXPECT_FALSE(shiftedAlone(lines, 3, -4));
  EXPECT_EQ(controlOf(Line{5, {"touch", "began", "3", "4", "2"}}), "t:2");
  EXPECT_EQ(controlOf(Line{5, {"touch", "began", "3", "4"}}), "t:1");
}

TEST(RouteMoves, TheFirstDifferenceIsWhereAForkedRunMustChange) {
  const Lines lines = linesOf("10 press right\n20 release right\n30 press jump\n");
  EXPECT_EQ(firstDifference(lines, *shiftedFrom(lines, 1, 3)), 20);
  EXPECT_EQ(firstDifference(lines, *shiftedFrom(lines, 1, -3)), 17);
  EXPECT_EQ(firstDifference(lines, Lines(lines.begin(), lines.end() - 1)), 30);
  EXPECT_FALSE(firstDifference(lines, lines));
}

}  // namespace
}  // namespace lumidor::route
