// Every tests/replays/*-person.replay is a route a person can play: each of its moves keeps a
// window of 6 frames (200 ms) and no input loses when it alone comes a frame early or late
// (tools/routeCheck.h measures both). Under the sanitizers the check plays only the shifts
// its verdict needs: moves up to 5 frames each way, inputs by one.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "support/ParamName.h"

namespace lumidor::test {
namespace {

namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

constexpr int kMinWindow = 6;

struct Checked {
  int status = -1;
  std::string report;
};

/// The route tool run with `args`: its status and all it printed.
Checked route(const std::string& args) {
  const std::string cmd = std::string("'") + LUMIDOR_ROUTE_BINARY + "' " + args + " 2>&1";
  Checked out;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
  if (!pipe) return out;
  std::array<char, 512> buffer{};
  while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe.get())) {
    out.report += buffer.data();
  }
  const int status = pclose(pipe.release());
  out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

Checked check(const fs::path& replay, const std::string& extra = "") {
  const std::string reduced =
      kSanitized ? " --reach " + std::to_string(kMinWindow - 1) + " --two-frames no" : "";
  return route("--check '" + replay.string() + "' --min-window " + std::to_string(kMinWindow) +
               " --workers 2" + reduced + extra);
}

struct PersonRoute {
  std::string name;
};
void PrintTo(const PersonRoute& r, std::ostream* os) { *os << r.name; }

std::vector<PersonRoute> personRoutes() {
  std::vector<PersonRoute> routes;
  for (const auto& entry : fs::directory_iterator(fs::path(LUMIDOR_TEST_DIR) / "replays")) {
    const std::string name = entry.path().filename().string();
    const std::string tail = "-person.replay";
    if (name.size() > tail.size() && name.ends_with(tail)) {
      routes.push_back({entry.path().stem().string()});
    }
  }
  std::sort(routes.begin(), routes.end(),
            [](const PersonRoute& a, const PersonRoute& b) { return a.name < b.name; });
  return routes;
}

fs::path replayPath(const std::string& name) {
  return fs::path(LUMIDOR_TEST_DIR) / "replays" / (name + ".replay");
}

class PersonRouteCheck : public ::testing::TestWithParam<PersonRoute> {};

TEST_P(PersonRouteCheck, EveryMoveHasRoom) {
  const Checked c = check(replayPath(GetParam().name));
  EXPECT_EQ(c.status, 0) << c.report;
}

INSTANTIATE_TEST_SUITE_P(Replays, PersonRouteCheck, ::testing::ValuesIn(personRoutes()),
                         eng::test::PrintedName());
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(PersonRouteCheck);

// The check itself, on the machine's routes: each of its three verdicts alone fails a route.
TEST(PersonRouteCheck, FailsAMoveWithoutRoom) {
  // Level 1's machine route loses no input moved alone; shifted a frame, no move can show 6.
  const Checked c = check(replayPath("fase1-win"), " --reach 1 --two-frames no");
  EXPECT_EQ(c.status, 1) << c.report;
  EXPECT_NE(c.report.find("narrowest window 3 frames; events that lose moved alone by 1: 0"),
            std::string::npos)
      << c.report;
  EXPECT_NE(c.report.find("move 7 at frame 390 (press right): window 3 (-1..+1)"),
            std::string::npos)
      << c.report;
}

TEST(PersonRouteCheck, FailsAnInputThatLosesALateFrame) {
  const Checked c = check(replayPath("fase10-win"), " --min-window 1 --reach 1 --two-frames no");
  EXPECT_EQ(c.status, 1) << c.report;
  EXPECT_NE(c.report.find("move 1 at frame 47 (press right): window 1 (-0..+0)"), std::string::npos)
      << c.report;
  EXPECT_NE(c.report.find("losing alone at +-1: frames 47 69 81"), std::string::npos) << c.report;
}

// The search plays world 2's levels too: they are files among the game's assets.
TEST(RouteSearch, PlaysAPlanInALevelMadeAsAFile) {
  const Checked c = route("--scene mundo02.fase1 --plan \"R R R\" --show 10");
  EXPECT_EQ(c.status, 0) << c.report;
  EXPECT_NE(c.report.find("10  x 30.000000"), std::string::npos) << c.report;
}

TEST(PersonRouteCheck, FailsAReplayThatDoesNotWin) {
  const Checked c = check(replayPath("fase2-spike"), " --min-window 0 --reach 1 --two-frames no");
  EXPECT_EQ(c.status, 1) << c.report;
  EXPECT_NE(c.report.find("DOES NOT WIN as written"), std::string::npos) << c.report;
}

}  // namespace
}  // namespace lumidor::test
