// Losing the window's focus pauses a level; the settings open over the pause overlay.
#include <gtest/gtest.h>

#include "../mundo01/levelFixture.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Stage.h"
#include "game/classes/DisplayInfo.h"
#include "game/desktop/settings/Settings.h"
#include "game/desktop/settings/SettingsMenu.h"

namespace lumidor::test {
namespace {

TEST(FocusLoss, OpensThePauseOverlayAndNothingResumesByItself) {
  LevelRun run("mundo01.fase2");
  run.t.frames(30);
  run.t.key("focus_lost");
  run.t.frames(1);
  DisplayInfo& info = run.t.game().displayInfo;
  ASSERT_TRUE(info.overlayShown());
  EXPECT_TRUE(run.t.engine().scenes.frozen());
  const float x = run.hero()->x(), y = run.hero()->y();
  run.t.frames(300);  // the player comes back whenever: still paused
  EXPECT_TRUE(info.overlayShown());
  EXPECT_FLOAT_EQ(run.hero()->x(), x);
  EXPECT_FLOAT_EQ(run.hero()->y(), y);
  EXPECT_EQ(run.t.sceneName(), "mundo01.fase2");
  // A second loss keeps it paused (it only opens).
  run.t.key("focus_lost");
  run.t.frames(1);
  EXPECT_TRUE(info.overlayShown());
}

TEST(PauseSettings, TheCogOpensTheSettingsOverTheFrozenLevel) {
  LevelRun run("mundo01.fase2");
  run.t.frames(10);
  run.t.pressKey("escape");
  DisplayInfo& info = run.t.game().displayInfo;
  ASSERT_TRUE(info.overlayShown());
  eng::Image* cog = info.settingsIcon.get();
  ASSERT_NE(cog, nullptr);
  run.t.tap(cog->x(), cog->y());
  SettingsMenu& screen = run.t.game().settingsMenu;
  ASSERT_TRUE(screen.isOpen());

  // Escape closes the settings only; the overlay stays and the level stays frozen.
  run.t.pressKey("escape");
  EXPECT_FALSE(screen.isOpen());
  EXPECT_TRUE(info.overlayShown());
  EXPECT_TRUE(run.t.engine().scenes.frozen());
  EXPECT_EQ(run.t.engine().stage.modal.get(), info.overlay.get());
  // And the next Escape closes the overlay as before.
  run.t.pressKey("escape");
  EXPECT_FALSE(info.overlayShown());
  EXPECT_FALSE(run.t.engine().scenes.frozen());
}

}  // namespace
}  // namespace lumidor::test
