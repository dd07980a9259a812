// The menus' end-to-end replays (tests/replays), run from boot on a fresh documents folder.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/system/NativeAlert.h"
#include "engine/system/Platform.h"
#include "game/classes/Sound.h"
#include "game/screens/mainMenu.h"
#include "game/screens/mapaFases.h"
#include "menuFixture.h"

namespace lumidor {
namespace {

// The name comes without its extension. The folder is a macro set by the build, so the tests do
// not depend on the working directory.
std::filesystem::path replayFile(const std::string& name) {
  return std::filesystem::path(LUMIDOR_TEST_DIR) / "replays" / (name + ".replay");
}

class MenuReplay : public test::MenuTest {
 protected:
  /// Loads the replay, then boots as the game does (to the splash with the boot record).
  void start(const std::string& name) {
    // The replay is loaded before boot so that its frames line up with the run from the first one.
    std::string error;
    ASSERT_TRUE(engine().loadReplay(replayFile(name), error)) << error;
    t.boot();
  }
  /// Runs until the given frame of the run has been run.
  void runTo(std::uint64_t frame) {
    while (engine().frame() < frame) t.frames(1);
  }
  // Lists the scenes in the order they were entered, the boot scene included.
  std::vector<std::string> sceneNames() const {
    std::vector<std::string> names;
    for (const auto& e : t.trace("scene")) names.push_back(e["name"]);
    return names;
  }
  mainMenu& menu() { return *dynamic_cast<mainMenu*>(engine().scenes.current()); }
  mapaFases& map() { return *dynamic_cast<mapaFases*>(engine().scenes.current()); }
};

// What the game starts with; the splash and the menu must pass it along unchanged.
const nlohmann::json kBootRecord = {{"actualPhase", "mundo01.fase"}};

// Follows the record along the whole road: the boot record reaches the splash, the menu and the
// map, and level one then gets none. The run ends at frame 130, after the last change at 111.
TEST_F(MenuReplay, BootToLevelOneHandsEachSceneTheRecordOfTheSceneFlow) {
  start("boot-to-level1");
  runTo(130);
  const auto scenes = t.trace("scene");
  ASSERT_EQ(sceneNames(),
            (std::vector<std::string>{"splash", "mainMenu", "mapaFases", "mundo01.fase1"}));
  EXPECT_EQ(scenes[0]["record"], kBootRecord);
  EXPECT_TRUE(scenes[0]["effect"].is_null());
  // The splash hands over by itself, 3000 ms (90 frames) after it was entered.
  EXPECT_EQ(scenes[1]["frame"].get<int>() - scenes[0]["frame"].get<int>(), 90);
  EXPECT_EQ(scenes[1]["effect"], "fade");
  EXPECT_EQ(scenes[1]["record"], kBootRecord);
  // The frame numbers from here on follow the replay's input, so they move if the recording or the
  // splash's length changes.
  EXPECT_EQ(scenes[2]["frame"], 101);
  EXPECT_EQ(scenes[2]["record"], kBootRecord);
  EXPECT_EQ(scenes[3]["frame"], 111);
  EXPECT_TRUE(scenes[3]["record"].is_null());
  // Both saved tables exist from the first start on.
  EXPECT_TRUE(t.exists("level.json"));
  EXPECT_TRUE(t.exists("serviceGoogleScore.json"));
}

// The grid is written before start(), since boot and the map need to find it in place. Only the
// first three values of the first row are 1.
TEST_F(MenuReplay, MapUnlocksShowsOneToThreeOpenAndTheLockedButtonsDoNothing) {
  nlohmann::json grid = nlohmann::json::array();
  for (int w = 0; w < 3; ++w) {
    nlohmann::json row = nlohmann::json::array();
    for (int i = 1; i <= 15; ++i) row.push_back(w == 0 && i <= 3 ? 1 : 0);
    grid.push_back(row);
  }
  t.write("level.json", grid.dump());
  start("map-unlocks");
  runTo(101);
  ASSERT_EQ(t.sceneName(), "mapaFases");
  for (int i = 1; i <= 15; ++i) {
    SCOPED_TRACE(i);
    const eng::Vec2 at = map().buttonCentre(i);
    eng::Image* image = imageAt(at.x, at.y);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->file(), i <= 3 ? "img/unlocked01.png" : "img/locked01.png");
    EXPECT_EQ(touchableAt(at.x, at.y) == image, i <= 3);
  }
  markAudio();
  runTo(200);
  EXPECT_EQ(t.sceneName(), "mapaFases");
  // The three are the splash, the menu and the map, so nothing played up to frame 200 may have
  // opened a level. No click may have sounded either.
  EXPECT_EQ(sceneNames().size(), 3u);
  EXPECT_EQ(clicks(), 0);
}

// Samples come in pairs: frames 101 and 111 catch the credits panel just set moving, 109 and 119
// catch it at rest. Its text may show only while the panel is fully in, so it is already hidden at
// 111, when the slide out has begun.
TEST_F(MenuReplay, MenuPanelsSlideInAndOutTheMusicTogglesAndPlayWorksUnderAPanel) {
  start("menu-panels");
  runTo(100);
  ASSERT_EQ(t.sceneName(), "mainMenu");
  using M = mainMenu;
  // Looks the menu up again on each call, so it may be used only while mainMenu is current, which
  // ends before frame 171.
  auto state = [&](M::PanelKind k) { return menu().panel(k).state; };

  runTo(101);
  EXPECT_EQ(state(M::kCreditsPanel), M::PanelState::SlidingIn);
  runTo(109);
  EXPECT_EQ(state(M::kCreditsPanel), M::PanelState::In);
  EXPECT_TRUE(menu().panel(M::kCreditsPanel).text->isVisible());
  runTo(111);
  EXPECT_EQ(state(M::kCreditsPanel), M::PanelState::SlidingOut);
  EXPECT_FALSE(menu().panel(M::kCreditsPanel).text->isVisible());
  runTo(119);
  EXPECT_EQ(state(M::kCreditsPanel), M::PanelState::Out);

  runTo(129);
  EXPECT_EQ(state(M::kRatingPanel), M::PanelState::In);
  EXPECT_TRUE(menu().panel(M::kRatingPanel).picture->isVisible());
  runTo(139);
  EXPECT_EQ(state(M::kRatingPanel), M::PanelState::Out);
  EXPECT_FALSE(menu().panel(M::kRatingPanel).picture->isVisible());

  const eng::Channel theme = game().sound.themeMenuChannel;
  ASSERT_NE(theme, 0);
  // Turning the music off clears the channel to 0 and shows the other icon. Ten frames later both
  // must have changed back.
  runTo(141);
  EXPECT_EQ(game().sound.themeMenuChannel, 0);
  EXPECT_TRUE(menu().soundOffIcon()->isVisible());
  runTo(151);
  EXPECT_NE(game().sound.themeMenuChannel, 0);
  EXPECT_TRUE(menu().soundOnIcon()->isVisible());

  // The credits panel is left open on purpose: Play has to work while it is still in.
  runTo(169);
  EXPECT_EQ(state(M::kCreditsPanel), M::PanelState::In);
  runTo(171);
  EXPECT_EQ(t.sceneName(), "mapaFases");
  EXPECT_EQ(t.trace("scene").back()["record"], kBootRecord);
}

// Two questions are asked in one run, the first answered with Enter and the second with Escape.
// Both must end in "No", with the game still running.
TEST_F(MenuReplay, MenuQuitNoTheExitQuestionOpensOnNoAndEnterAnswersTheFocusedButton) {
  start("menu-quit-no");
  runTo(101);
  ASSERT_TRUE(engine().alert.isShown());
  ASSERT_EQ(engine().alert.buttonObjects().size(), 2u);
  // Index 1 is the "No" button, so a hasty Enter does not quit.
  EXPECT_EQ(engine().input.focused(), engine().alert.buttonObjects()[1]);
  runTo(111);
  EXPECT_FALSE(engine().alert.isShown());
  EXPECT_FALSE(engine().platform.quitRequested());  // Enter on "No" keeps the game running
  runTo(131);
  EXPECT_FALSE(engine().alert.isShown());  // Escape answers "No" whatever has the focus
  EXPECT_FALSE(engine().platform.quitRequested());
  const auto choices = t.trace("alertChoice");
  ASSERT_EQ(choices.size(), 2u);
  EXPECT_EQ(choices[0]["button"], "No");
  EXPECT_EQ(choices[1]["button"], "No");
  runTo(141);
  EXPECT_EQ(t.sceneName(), "mapaFases");  // the focus is back on Play
}

// The same road through the player's binary and its command line.
TEST(MenuReplayBinary, BootToLevelOneRunsHeadlessAndTracesTheSceneChanges) {
  // A new data folder for the run, which also takes the trace, so no earlier save can change the
  // outcome.
  test::TempDir dir;
  const auto trace = dir.path() / "trace.jsonl";
  // The paths are put in single quotes for the shell, so that spaces in them do not split the
  // arguments. The frame count matches the in-process test of the same replay.
  const std::string cmd = std::string("'") + LUMIDOR_GAME_BINARY +
                          "' --headless --frames 130 --data-dir '" + dir.path().string() +
                          "' --replay '" + replayFile("boot-to-level1").string() + "' --trace '" +
                          trace.string() + "' >/dev/null 2>&1";
  // The value from std::system is a wait status, not an exit code. WIFEXITED has to hold before
  // WEXITSTATUS means anything.
  const int raw = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 0);
  std::ifstream in(trace);
  std::vector<std::string> names;
  for (std::string line; std::getline(in, line);) {
    // With exceptions turned off, a line that is not valid JSON comes back as discarded and is
    // skipped instead of ending the test.
    const auto e = nlohmann::json::parse(line, nullptr, false);
    if (!e.is_discarded() && e.value("event", "") == "scene") names.push_back(e["name"]);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"splash", "mainMenu", "mapaFases", "mundo01.fase1"}));
}

}  // namespace
}  // namespace lumidor
