#pragma once

#include <memory>

#include "engine/scene/SceneManager.h"

namespace lumidor {

class Game;

// One factory per scene module, defined next to the scene it builds, and listed by name in
// sceneRegistry.cpp. To add a scene: declare its factory here and add one line to the table
// there, e.g. {"mundo01.fase1", makeFase1}.

std::unique_ptr<eng::Scene> makeSplash(Game& game);
std::unique_ptr<eng::Scene> makeMainMenu(Game& game);
std::unique_ptr<eng::Scene> makeMapaFases(Game& game);
std::unique_ptr<eng::Scene> makeMapaFases2(Game& game);
std::unique_ptr<eng::Scene> makeFase14(Game& game);
std::unique_ptr<eng::Scene> makeReloadScene(Game& game);
std::unique_ptr<eng::Scene> makeFase1(Game& game);
std::unique_ptr<eng::Scene> makeFase2(Game& game);
std::unique_ptr<eng::Scene> makeFase3(Game& game);
std::unique_ptr<eng::Scene> makeFase4(Game& game);

/// Registers every scene of the game with the scene manager (boot step 10).
void registerScenes(Game& game);

}  // namespace lumidor
