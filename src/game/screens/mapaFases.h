#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/App.h"
#include "engine/display/DisplayObject.h"
#include "engine/display/Geometry.h"
#include "engine/display/Group.h"
#include "engine/display/Image.h"
#include "engine/input/Events.h"
#include "engine/scene/Scene.h"
#include "game/desktop/glyphs/GlyphView.h"
#include "game/mundo01/fase14.h"

namespace lumidor {

class Game;
class ProgressGrid;
struct SceneRecord;

/// What tells one world's level map from the other's; the map itself is one implementation.
struct MapaWorld {
  int gridRow;  ///< row of the progress grid, 1-based (world W reads row W)
  eng::Color background;
  const char* title;
  const char* unlockedImage;
  const char* lockedImage;
  std::array<float, 5> columnX;  ///< centres of the five columns, the same for the three rows
  const char* levelPrefix;       ///< an unlocked button i opens levelPrefix + i
  /// Buttons 1 to this one stand for scenes of the game; the rest never lead anywhere.
  int sceneButtons;
  const char* backScene;
  /// true: the back arrow passes on the received record with actualPhase "mundo01.fase1";
  /// false: it hands over a new record holding only that.
  bool backKeepsRecord;
  const char* forwardScene;  ///< null: the forward arrow only clicks
  /// true: the levels are files, and a button whose level this game lacks stays locked (with
  /// one line); false: it opens to say the level is coming.
  bool missingLevelLocked = false;
  /// Where the world's last level leads: a whole-world run ends there (null: no such run).
  const char* endScene = nullptr;
  /// A button to the player's own levels.
  bool myLevels = false;
};

// The two worlds, as the design's table gives them.
inline constexpr MapaWorld kWorld1Map{.gridRow = 1,
                                      .background = {0, 204, 255, 255},
                                      .title = "Oriela's Land",
                                      .unlockedImage = "img/unlocked01.png",
                                      .lockedImage = "img/locked01.png",
                                      .columnX = {105, 180, 255, 330, 400},
                                      .levelPrefix = "mundo01.fase",
                                      .sceneButtons = 14,  // 1-13 and the end of the world
                                      .backScene = "mainMenu",
                                      .backKeepsRecord = true,
                                      .forwardScene = "mapaFases2",
                                      .endScene = kWorld1EndScreen.sceneName,
                                      .myLevels = true};

// World 2's levels are the level files found at boot.
inline constexpr MapaWorld kWorld2Map{.gridRow = 2,
                                      .background = {221, 187, 103, 255},
                                      .title = "Tomorrow Brem",
                                      .unlockedImage = "img/unlocked02.png",
                                      .lockedImage = "img/locked02.png",
                                      .columnX = {105, 180, 250, 320, 390},
                                      .levelPrefix = "mundo02.fase",
                                      .sceneButtons = 15,
                                      .backScene = "mapaFases",
                                      .backKeepsRecord = false,
                                      .forwardScene = nullptr,
                                      .missingLevelLocked = true,
                                      .endScene = kWorld2EndScreen.sceneName};

/// The level map of one world ("mapaFases", "mapaFases2"): fifteen buttons from the progress
/// grid, back and forward arrows. Holds no state; rebuilt from "level.json" on every entry.
class mapaFases : public eng::Scene {
 public:
  static constexpr int kButtons = 15;
  static constexpr std::array<float, 3> kRowY{90, 150, 210};
  static constexpr float kArrowY = 285;
  static constexpr float kBackX = 205;
  static constexpr float kForwardX = 275;

  mapaFases(Game& game, const MapaWorld& world);
  void create(eng::Group& group, eng::Group& overlay) override;
  void clean() override;

  /// Centre of level button i (1..15).
  eng::Vec2 buttonCentre(int i) const;

 private:
  void build(eng::Group& group);
  /// A watch icon on each level button whose level has a best run.
  void addWatchIcons(eng::Group& group, const ProgressGrid& grid);
  void addMyLevelsButton(eng::Group& group);
  void addUnavailable(eng::Group& group, eng::Image& button, const std::string& scene);
  void addWorldRun(eng::Group& group);
  eng::DisplayObject& addArrow(eng::Group& group, const char* image, float x,
                               void (mapaFases::*act)());
  void watchFocused();
  void openLevel(const std::string& scene);
  void notReady(int i);
  void back();
  void forward();

  Game& game_;
  const MapaWorld& world_;
  std::shared_ptr<SceneRecord> received_;
  eng::ListenerId keyListener_ = 0;                             ///< the back and watch keys
  std::array<eng::Ref<eng::DisplayObject>, kButtons> buttons_;  ///< the open ones
  struct Watchable {
    eng::Ref<eng::DisplayObject> button;
    std::string scene;
  };
  std::vector<Watchable> watchable_;
  std::vector<std::unique_ptr<ActionGlyph>> watchGlyphs_;  ///< the watch action's, one a badge
};

}  // namespace lumidor
