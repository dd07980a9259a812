/*
 * Checks the closing screen fase14: the pictures and sound it produces on entry, and where its
 * three buttons lead. Tests enter the scene through the fixture, tap along the button row, then
 * read the resulting scene, the records and the engine's traces. Audio is marked just before the
 * step under test, so the play and click counts cover that step and not the setup. The record
 * matters throughout: the screen must work on its own one and leave the caller's unchanged.
 */
#include "game/mundo01/fase14.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../screens/menuFixture.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Stage.h"
#include "engine/system/Banner.h"
#include "game/classes/Sound.h"
#include "game/classes/timerManager.h"

namespace lumidor {
namespace {

class EndOfWorld : public test::MenuTest {
 protected:
  // Use this only while fase14 is the current scene; on another one the cast yields null, which is
  // then dereferenced.
  fase14& screen() { return *dynamic_cast<fase14*>(engine().scenes.current()); }
  void tapRow(float x) { t.tap(x, fase14::kRowY); }
};

TEST_F(EndOfWorld, DrawsItsFiveElementsInOrderAndPlaysGameOverNotVictory) {
  enter("mundo01.fase13");  // a level theme plays
  // Copied before the scene change, because entry resets the field to 0 and the old channel could
  // then no longer be checked.
  const eng::Channel theme = game().sound.themeChannel;
  auto levelRecord = test::recordWith("mundo01.fase13");
  levelRecord->status = "happy.png";
  markAudio();
  // Save and banner counts are taken before entry, so comparing them later catches additions made
  // on entry as well as in the frames after it.
  const std::size_t saves = t.trace("save").size();
  const std::size_t banners = t.trace("banner").size();
  t.gotoScene("mundo01.fase14", levelRecord);

  eng::Group& g = engine().stage.sceneGroup();
  ASSERT_EQ(g.numChildren(), 5);
  const char* files[] = {"img/perdeu.png", "img/toBeContinued.png", "img/iconLargeMenu.png",
                         "img/iconLargeReload.png", "img/iconLargeNext.png"};
  for (int i = 0; i < 5; ++i) {
    auto* image = dynamic_cast<eng::Image*>(&g.child(i));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->file(), files[i]);
    // Indices 0 and 1 are plain pictures; 2, 3 and 4 are the buttons and must accept touches.
    EXPECT_EQ(image->hasTouchListener(), i >= 2);
  }
  EXPECT_FLOAT_EQ(g.child(2).contentBounds().width(), 64 * 0.7f);

  // The record it works from is its own.
  EXPECT_EQ(screen().record()->toJson(), (nlohmann::json{{"actualPhase", "mundo01.fase14"}}));
  EXPECT_EQ(levelRecord->actualPhase, "mundo01.fase13");

  EXPECT_TRUE(stopped(theme));
  EXPECT_EQ(game().sound.themeChannel, 0);
  EXPECT_EQ(playsOf("sounds/gameover.ogg"), 1);
  EXPECT_EQ(playsOf("sounds/victory.ogg"), 0);
  t.frames(60);
  EXPECT_EQ(t.trace("save").size(), saves);
  EXPECT_EQ(t.trace("banner").size(), banners);
  EXPECT_EQ(game().timerStash.db.size(), 0u);
}

TEST_F(EndOfWorld, MenuAndNextBothGoHomeWithTheScreensOwnRecordWithoutAClick) {
  for (float x : {fase14::kMenuX, fase14::kNextX}) {
    SCOPED_TRACE(x);
    enter("mundo01.fase14");
    // Fetched before the tap, since screen() cannot be used once mainMenu is current.
    auto own = screen().record();
    markAudio();
    tapRow(x);
    ASSERT_EQ(t.sceneName(), "mainMenu");
    EXPECT_EQ(game().receivedRecord(), own);
    EXPECT_EQ(lastChange()["record"], (nlohmann::json{{"actualPhase", "mundo01.fase14"}}));
    EXPECT_EQ(clicks(), 0);
    EXPECT_NE(game().sound.themeMenuChannel, 0);  // the menu theme starts there
    EXPECT_FALSE(t.logged("saí do reloadScene"));  // the result screen's line, not this one's
  }
}

// The result screen's banner sits at the bottom, where this screen has its buttons.
TEST_F(EndOfWorld, ABannerLeftByTheResultScreenGoesAndNoneComesBack) {
  auto won = test::recordWith("mundo01.fase13");
  won->nextPhase = "mundo01.fase14";
  won->status = "happy.png";
  won->blockBtnNext = false;
  enter("reloadScene", won);
  ASSERT_TRUE(engine().banner.isShown());
  t.tap(240 + 70, 207);  // Next
  ASSERT_EQ(t.sceneName(), "mundo01.fase14");
  EXPECT_FALSE(engine().banner.isShown());
  t.frames(30);
  EXPECT_FALSE(engine().banner.isShown());
  EXPECT_EQ(t.trace("banner").back()["op"], "hide");
}

TEST_F(EndOfWorld, ReloadShowsTheScreenAgainAndPlaysGameOverOnceMore) {
  enter("mundo01.fase14");
  markAudio();
  tapRow(fase14::kReloadX);
  ASSERT_EQ(t.sceneName(), "mundo01.fase14");
  // Unlike Menu and Next, reload hands over no record.
  EXPECT_TRUE(lastChange()["record"].is_null());
  EXPECT_EQ(playsOf("sounds/gameover.ogg"), 1);
  EXPECT_EQ(clicks(), 0);
  EXPECT_EQ(engine().stage.sceneGroup().numChildren(), 5);
}

}  // namespace
}  // namespace lumidor
