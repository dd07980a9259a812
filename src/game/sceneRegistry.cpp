/*
 * Maps scene names to the factories that build them. registerScenes() hands the fixed table to the
 * game and then adds world 2 and the editor, whose scenes have no rows in it. isSceneName()
 * answers from the same table without building a scene, and turns to the level files for world 2.
 * Players' own levels have no rows either: the My levels page and the proof replay register those
 * themselves.
 */
#include <string_view>

#include "game/Game.h"
#include "game/editor/editorScene.h"
#include "game/levelFiles/levelFile.h"
#include "game/levelFiles/world2.h"
#include "game/scenes.h"

namespace lumidor {

namespace {

struct SceneEntry {
  const char* name;
  // A plain function pointer, which lets the table be constexpr; a factory that needs captured
  // data has to be registered apart.
  std::unique_ptr<eng::Scene> (*make)(Game&);
};

// Every scene name the game knows, with the factory that builds it.
// One scene a line, so that adding one touches one line.
// clang-format off
constexpr SceneEntry kScenes[] = {
      {"splash", makeSplash},
      {"mainMenu", makeMainMenu},
      {"mapaFases", makeMapaFases},
      {"mapaFases2", makeMapaFases2},
      {"myLevels", makeMyLevels},
      {"mundo01.fase14", makeFase14},
      {"reloadScene", makeReloadScene},
      {"mundo01.fase1", makeLevel<1>},
      {"mundo01.fase2", makeLevel<2>},
      {"mundo01.fase3", makeLevel<3>},
      {"mundo01.fase4", makeLevel<4>},
      {"mundo01.fase5", makeLevel<5>},
      {"mundo01.fase6", makeLevel<6>},
      {"mundo01.fase7", makeLevel<7>},
      {"mundo01.fase8", makeLevel<8>},
      {"mundo01.fase9", makeLevel<9>},
      {"mundo01.fase10", makeLevel<10>},
      {"mundo01.fase11", makeLevel<11>},
      {"mundo01.fase12", makeLevel<12>},
      {"mundo01.fase13", makeLevel<13>},
      {"mundo01.fase13_2", makeSubLevel13},
      {"mundo02.fase16", makeWorld2End},
};
// clang-format on

}  // namespace

void registerScenes(Game& game) {
  for (const SceneEntry& entry : kScenes) game.registerScene(entry.name, entry.make);
  registerWorld2(game, world2Folder(game.engine.options.assetDir));
  registerEditor(game);
}

// Goes from cheap to costly: names are compared first, and a file is loaded just for a world 2
// name. `why` is written in that last case alone, so an unknown name returns false and leaves it
// as the caller had it.
bool isSceneName(std::string_view name, const std::filesystem::path& assetDir, std::string& why) {
  if (name == kEditorScene) return true;
  for (const SceneEntry& entry : kScenes)
    if (name == entry.name) return true;
  const int n = world2Level(name);
  // 0 stands for a name that is no world 2 level.
  if (n == 0) return false;
  std::string line;
  // The plan is thrown away; loading it is how the file is found to be there and sound.
  if (loadLevelFile(world2File(world2Folder(assetDir), n), assetDir, line)) return true;
  why = line;
  return false;
}

}  // namespace lumidor
