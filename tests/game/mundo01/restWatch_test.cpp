#include "game/mundo01/restWatch.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "support/ParamName.h"

namespace lumidor::test {
namespace {

struct RestCase {
  const char* name;
  std::vector<float> speeds;  ///< vertical speed, points a second, one a frame
  std::vector<bool> rest;     ///< what the watch says each frame
};
void PrintTo(const RestCase& c, std::ostream* os) { *os << c.name; }

class RestWatchCases : public ::testing::TestWithParam<RestCase> {};

TEST_P(RestWatchCases, SaysAtRestOnlyForABodyLyingStill) {
  const RestCase& c = GetParam();
  RestWatch watch;
  std::vector<bool> said;
  for (float vy : c.speeds) said.push_back(watch.atRest(vy));
  EXPECT_EQ(said, c.rest);
}

INSTANTIATE_TEST_SUITE_P(
    Speeds, RestWatchCases,
    ::testing::Values(
        // Not moved yet: it leaps on its first frame.
        RestCase{"notMovedYet", {0}, {true}},
        // After a leap it must be slow for two frames again.
        RestCase{"landsAndLies", {0, -340, 120, 3, 0, 0}, {true, false, false, false, false, true}},
        // A ball rolling on the floor never reads exactly 0.
        RestCase{"rollingJitter", {0, -350, 4e-6f, -3e-6f}, {true, false, false, true}},
        // The top of a leap: one frame can be nearly still, the next is not.
        RestCase{"topOfALeap",
                 {0, -350, -9.8f, 0.01f, 9.8f, 19.6f},
                 {true, false, false, false, false, false}}),
    eng::test::PrintedName());

}  // namespace
}  // namespace lumidor::test
