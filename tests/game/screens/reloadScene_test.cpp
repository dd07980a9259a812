#include "game/screens/reloadScene.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <ostream>

#include "../../support/TestGame.h"
#include "engine/display/Display.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Stage.h"
#include "engine/system/Banner.h"
#include "game/SceneRecord.h"
#include "game/classes/transitionManager.h"
#include "support/ParamName.h"

namespace lumidor::test {
namespace {

// The result screen entered from a stand-in level, with stand-ins for where its buttons lead
// (each remembers the record it received).
class ResultScreen : public ::testing::Test {
 protected:
  // The starting level has to be registered before boot, because boot goes straight into it.
  ResultScreen() {
    standIn("test.level");
    t.boot("test.level");
    // After boot, so that they replace the game's own scenes of those names.
    for (const char* name : {"test.next", "test.sub", "mainMenu"}) standIn(name);
  }
  // The lambda keeps the bare pointer, so name must outlive the game; the callers pass string
  // literals.
  void standIn(const char* name) {
    t.registerScene(name, [this, name](eng::Group&, eng::Group&) {
      entered = name;
      received = t.game().receivedRecord();
    });
  }

  // The face and the blocked flag follow from won together, so a test gets a consistent record.
  // The registry pointer refers to the game's own tm, which the record does not own.
  std::shared_ptr<SceneRecord> levelRecord(bool won) {
    auto r = std::make_shared<SceneRecord>();
    r->actualPhase = "test.level";
    r->nextPhase = "test.next";
    r->status = won ? "happy.png" : "angry.png";
    r->blockBtnNext = !won;
    r->cancelTransitionManager = &t.game().tm;
    return r;
  }
  // The score file is written just before the change of scene, so the screen finds it on entry.
  // The final check holds for a sub-level record too, since that one also waits in this scene
  // before moving on.
  void enter(std::shared_ptr<SceneRecord> record, const std::string& scoreFile = "[130]") {
    t.write("serviceGoogleScore.json", scoreFile);
    t.gotoScene("reloadScene", std::move(record));
    ASSERT_EQ(t.sceneName(), "reloadScene");
  }
  // Valid only while the result screen is current, since the cast is not checked.
  reloadScene& screen() { return *dynamic_cast<reloadScene*>(t.engine().scenes.current()); }
  void tapOn(eng::DisplayObject& obj) {
    const eng::Bounds b = obj.contentBounds();
    t.tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
  }
  // Covers the whole log since boot, so tests look at the last entry for the sound the result
  // screen started.
  std::vector<std::string> played() {
    std::vector<std::string> files;
    for (const auto& c : t.engine().audio->log())
      if (c.op == "play") files.push_back(c.file);
    return files;
  }
  // The leaderboard trace can hold other requests, so only those that set a high score are
  // collected, in order.
  std::vector<long long> submitted() {
    std::vector<long long> values;
    for (const auto& e : t.trace("leaderboard"))
      if (e.value("request", "") == "setHighScore") values.push_back(e["value"].get<long long>());
    return values;
  }

  TestGame t;
  std::string entered;
  std::shared_ptr<SceneRecord> received;
};

// One stored score with the text the count must end on and the values that must be sent.
struct CountCase {
  const char* name;
  const char* scoreFile;
  const char* finalText;
  std::vector<long long> submits;
};
// GoogleTest finds this by the argument's type and prints the case's name instead of its raw
// bytes.
void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }
class CountUp : public ResultScreen, public ::testing::WithParamInterface<CountCase> {};

TEST_P(CountUp, CountsOneToNineThenShowsTheStoredScore) {
  enter(levelRecord(true), GetParam().scoreFile);
  eng::Text& text = *screen().scoreText.get();
  EXPECT_EQ(text.text(), "");
  // Takes the text after every frame but stores it only when it changes. The first sample is
  // always stored, so the first frame must already read "Score: 1"; a later start would leave an
  // empty text at the front of the list. Fifteen frames leave room for the ten expected texts.
  std::vector<std::string> shown;
  for (int i = 0; i < 15; ++i) {
    t.frames(1);
    if (shown.empty() || shown.back() != text.text()) shown.push_back(text.text());
  }
  std::vector<std::string> expected;
  for (int i = 1; i <= 9; ++i) expected.push_back("Score: " + std::to_string(i));
  expected.push_back(GetParam().finalText);
  EXPECT_EQ(shown, expected);
  // An empty score list shows 0 but must send nothing, while a negative score is sent like any
  // other.
  EXPECT_EQ(submitted(), GetParam().submits);
}

INSTANTIATE_TEST_SUITE_P(Scores, CountUp,
                         ::testing::Values(CountCase{"positive", "[130]", "Score: 130", {130}},
                                           CountCase{"negative", "[-20]", "Score: -20", {-20}},
                                           CountCase{"noScoreYet", "[]", "Score: 0", {}}),
                         eng::test::PrintedName());

// A win has to give the matching face, next icon and sound, and then pass the very same record
// object to the next scene.
TEST_F(ResultScreen, AfterAWinTheNextButtonLeadsOnWithTheRecord) {
  auto record = levelRecord(true);
  enter(record);
  EXPECT_EQ(screen().face->file(), "img/happy.png");
  EXPECT_EQ(screen().nextButton->file(), "img/iconLargeNext.png");
  EXPECT_EQ(played().back(), "sounds/victory.ogg");
  // The six objects, background first.
  eng::Group& group = t.engine().stage.sceneGroup();
  ASSERT_EQ(group.numChildren(), 6);
  EXPECT_EQ(dynamic_cast<eng::Image&>(group.child(0)).file(), "img/perdeu.png");
  // The last child is drawn in front, so the score text lies over everything else on the screen.
  EXPECT_EQ(&group.child(5), screen().scoreText.get());
  EXPECT_TRUE(t.engine().banner.isShown());
  EXPECT_EQ(t.engine().banner.y(), 270);

  tapOn(*screen().nextButton.get());
  EXPECT_EQ(entered, "test.next");
  EXPECT_EQ(received, record);
}

// A nextPhase to put in the record, the scene the tap must end in, and which record goes with it.
struct NextCase {
  const char* name;
  std::optional<std::string> nextPhase;
  const char* leadsTo;
  bool withRecord;  ///< the level's record goes along (else the boot record, as the pause does)
};
void PrintTo(const NextCase& c, std::ostream* os) { *os << c.name; }
class NextButton : public ResultScreen, public ::testing::WithParamInterface<NextCase> {};

TEST_P(NextButton, LeadsToTheNextSceneOrToTheMapWhenThisBuildLacksIt) {
  const NextCase& c = GetParam();
  auto record = levelRecord(true);
  record->nextPhase = c.nextPhase;
  enter(record);
  // The tap is judged by how many lines it adds, so those logged by boot and entry are left out.
  const std::size_t lines = t.logLines().size();
  tapOn(*screen().nextButton.get());
  ASSERT_EQ(t.sceneName(), c.leadsTo);
  EXPECT_EQ(t.game().receivedRecord(), c.withRecord ? record : t.game().params);
  // The way to the map says why, in one line; it never stays put.
  EXPECT_EQ(t.logLines().size() - lines, c.withRecord ? 1u : 2u);  // "saí do reloadScene" (+1)
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NextButton,
    ::testing::Values(NextCase{"built", "test.next", "test.next", true},
                      NextCase{"endOfWorld", "mundo01.fase14", "mundo01.fase14", true},
                      NextCase{"notInThisBuild", "mundo01.fase99", "mapaFases", false},
                      NextCase{"noNextPhase", std::nullopt, "mapaFases", false}),
    eng::test::PrintedName());

// The tap is sent although no listener is attached, and a few frames pass so that a delayed scene
// change would show.
TEST_F(ResultScreen, AfterADefeatTheBlockedNextButtonDoesNothing) {
  enter(levelRecord(false));
  EXPECT_EQ(screen().face->file(), "img/angry.png");
  EXPECT_EQ(screen().nextButton->file(), "img/iconLargeBlockNext.png");
  EXPECT_FALSE(screen().nextButton->hasTouchListener());
  EXPECT_EQ(played().back(), "sounds/gameover.ogg");
  EXPECT_EQ(submitted(), std::vector<long long>{130});  // the stored score, after a defeat too
  tapOn(*screen().nextButton.get());
  t.frames(5);
  EXPECT_EQ(t.sceneName(), "reloadScene");
}

// The level gets no record on a retry, so nothing from the lost round is carried into the new one.
TEST_F(ResultScreen, RetryStartsTheLevelByNameAlone) {
  enter(levelRecord(false));
  tapOn(*screen().retryButton.get());
  EXPECT_EQ(entered, "test.level");
  EXPECT_EQ(received, nullptr);
  EXPECT_TRUE(t.logged("saí do reloadScene"));
}

TEST_F(ResultScreen, TheRetryKeyStartsTheLevelByNameAloneAfterAWinOrADefeat) {
  for (const char* input : {"r", "pad_y"}) {
    for (bool won : {true, false}) {
      SCOPED_TRACE(std::string(input) + (won ? " after a win" : " after a defeat"));
      entered.clear();
      enter(levelRecord(won));
      t.frames(2);
      t.key(input);
      t.frames(1);
      EXPECT_EQ(entered, "test.level");
      EXPECT_EQ(received, nullptr);
      // Releases the input, so that the next round's press counts as a new one.
      t.key(input, eng::KeyPhase::Up);
      t.frames(1);
    }
  }
}

// The level's record, with its nextPhase and status, must not reach the menu. The new one holds
// nothing but actualPhase.
TEST_F(ResultScreen, MenuHandsOverAFreshRecord) {
  auto record = levelRecord(true);
  enter(record);
  tapOn(*screen().menuButton.get());
  EXPECT_EQ(entered, "mainMenu");
  ASSERT_TRUE(received);
  EXPECT_NE(received, record);
  EXPECT_EQ(received->toJson(), nlohmann::json({{"actualPhase", "mundo01.fase1"}}));
}

// With subFase set, entry clears the level's tweens and objects and shows the banner, but draws no
// result and sends no score. The same record then goes on to the sub-level.
TEST_F(ResultScreen, ASubLevelRecordHandsOverAfter200ms) {
  auto record = levelRecord(true);
  record->subFase = "test.sub";
  record->sec = 40;
  // A tween the level left running, registered in the record's registry.
  eng::Rect& moving = t.engine().display.newRect(t.engine().stage.sceneGroup(), 0, 0, 5, 5);
  // Five seconds is far longer than the test's wait, so the tween can be gone on entry only
  // because it was cancelled.
  eng::TweenParams p;
  p.time = 5000;
  p.x = 400;
  t.game().tm.add(moving, p);
  enter(record);
  EXPECT_EQ(t.game().tm.goingOn, 0);
  EXPECT_EQ(t.engine().stage.sceneGroup().numChildren(), 0);
  EXPECT_TRUE(t.engine().banner.isShown());
  EXPECT_EQ(t.engine().banner.y(), 270);
  EXPECT_TRUE(submitted().empty());
  const std::uint64_t start = t.engine().frame();
  ASSERT_TRUE(t.runUntil([&] { return entered == "test.sub"; }, 30));
  // A frame lasts about 33.3 ms, so 200 ms are reached on the sixth one.
  EXPECT_EQ(t.engine().frame() - start, 6u);  // 200 ms at 30 frames a second
  EXPECT_EQ(received, record);
}

TEST_F(ResultScreen, AnEmptySubFaseShowsTheResult) {
  auto record = levelRecord(true);
  record->subFase = "";
  enter(record);
  EXPECT_TRUE(screen().face);
}

// The registry is paused as well as filled, because entry must reset both: a leftover pause would
// also hold the tweens of the next scene.
TEST_F(ResultScreen, TheLevelsTweensAreClearedOnEntry) {
  eng::Rect& moving = t.engine().display.newRect(t.engine().stage.sceneGroup(), 0, 0, 5, 5);
  eng::TweenParams p;
  p.time = 5000;
  p.x = 400;
  t.game().tm.add(moving, p);
  t.game().tm.pauseAll();
  enter(levelRecord(false));
  EXPECT_EQ(t.game().tm.goingOn, 0);
  EXPECT_FALSE(t.game().tm.paused);
}

// Leaves after two frames, with most of the count still to come. The twenty frames that follow are
// more than the rest of it needs, so its remaining steps come due after the text has been removed.
TEST_F(ResultScreen, LeavingDuringTheCountUpLeavesTheRemovedTextAlone) {
  enter(levelRecord(true));
  t.frames(2);
  // A copy of the screen's reference, which turns false once the text object is removed, so it can
  // be tested after the screen is gone.
  eng::Ref<eng::Text> text = screen().scoreText;
  t.game().gotoScene("test.level");  // a level does not cancel the stash
  t.frames(20);
  EXPECT_EQ(entered, "test.level");
  EXPECT_FALSE(text);
}

}  // namespace
}  // namespace lumidor::test
