// The saw's loop stands while the pause overlay shows and goes on when it closes.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "../mundo01/levelFixture.h"
#include "game/classes/DisplayInfo.h"
#include "game/classes/Sound.h"
#include "support/ParamName.h"

namespace lumidor::test {
namespace {

/// The operations of the sound log on `channel`, from `from` on.
std::vector<std::string> opsOn(const eng::Audio& audio, eng::Channel channel, std::size_t from) {
  std::vector<std::string> ops;
  const auto& log = audio.log();
  // `from` is the log's length at an earlier moment, so whatever the channel did before it, such
  // as the play that began the loop, is not listed. Volume changes are dropped too, leaving the
  // operations the test compares as one exact list.
  for (std::size_t i = from; i < log.size(); ++i)
    if (log[i].channel == channel && log[i].op != "volume") ops.push_back(log[i].op);
  return ops;
}

struct PauseWay {
  const char* name;
  std::function<void(TestGame&)> open, close;
};
// GoogleTest finds this by argument lookup, so it must stay in PauseWay's namespace; without it a
// parameter would be printed as raw bytes.
void PrintTo(const PauseWay& w, std::ostream* os) { *os << w.name; }

void tapPause(TestGame& t) { t.tap(DisplayInfo::kPauseX, DisplayInfo::kPauseY); }
void tapResume(TestGame& t) {
  const eng::Image* icon = t.game().displayInfo.resumeIcon.get();
  // ASSERT_NE returns from this helper alone, not from the test that called it: with no icon the
  // tap is skipped, and the test goes on to its own check that the overlay closed.
  ASSERT_NE(icon, nullptr);
  t.tap(icon->x(), icon->y());
}

class SawWhilePaused : public ::testing::TestWithParam<PauseWay> {};

TEST_P(SawWhilePaused, StandsUnderTheOverlayAndGoesOnWhenItCloses) {
  const PauseWay& way = GetParam();
  LevelRun run("mundo01.fase3");
  TestGame& t = run.t;
  const eng::Audio& audio = *t.engine().audio;
  t.frames(30);
  const eng::Channel saw = t.game().sound.gearChannel;
  // Channel 0 means no saw loop is playing, so the checks below would be about nothing.
  ASSERT_NE(saw, 0);
  ASSERT_TRUE(audio.isPlaying(saw));
  const std::size_t mark = audio.log().size();

  way.open(t);
  ASSERT_TRUE(t.game().displayInfo.overlayShown());
  EXPECT_TRUE(audio.isPaused(saw));
  t.key("focus_lost");  // losing the window as well pauses nothing twice
  t.frames(60);
  // Exactly one entry after 60 paused frames: a second pause, a stop or a fresh play on the
  // channel would each make the list longer.
  EXPECT_EQ(opsOn(audio, saw, mark), std::vector<std::string>{"pause"});

  way.close(t);
  ASSERT_FALSE(t.game().displayInfo.overlayShown());
  EXPECT_TRUE(audio.isPlaying(saw));
  EXPECT_EQ(t.game().sound.gearChannel, saw);  // the same loop, not a new one
  EXPECT_EQ(opsOn(audio, saw, mark), (std::vector<std::string>{"pause", "resume"}));
}

// Opening and closing need not match: a pause that came from losing the focus is closed with
// Escape.
INSTANTIATE_TEST_SUITE_P(
    Ways, SawWhilePaused,
    ::testing::Values(PauseWay{"escape", [](TestGame& t) { t.pressKey("escape"); },
                               [](TestGame& t) { t.pressKey("escape"); }},
                      PauseWay{"focus_lost", [](TestGame& t) { t.pressKey("focus_lost"); },
                               [](TestGame& t) { t.pressKey("escape"); }},
                      PauseWay{"pause_button", tapPause, tapResume}),
    eng::test::PrintedName{});

}  // namespace
}  // namespace lumidor::test
