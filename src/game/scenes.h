#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/Scene.h"

namespace lumidor {

class Game;

// One factory per scene module, defined next to the scene it builds, and listed by name in
// sceneRegistry.cpp. A level of world 1 defines makeLevel<N> at the end of its file and adds
// one row to the table there, {"mundo01.faseN", makeLevel<N>}; another scene declares its
// factory here.

std::unique_ptr<eng::Scene> makeSplash(Game& game);
std::unique_ptr<eng::Scene> makeMainMenu(Game& game);
std::unique_ptr<eng::Scene> makeMapaFases(Game& game);
std::unique_ptr<eng::Scene> makeMapaFases2(Game& game);
std::unique_ptr<eng::Scene> makeMyLevels(Game& game);
std::unique_ptr<eng::Scene> makeFase14(Game& game);
/// The end of world 2, after its last level.
std::unique_ptr<eng::Scene> makeWorld2End(Game& game);
std::unique_ptr<eng::Scene> makeReloadScene(Game& game);

/// Level N of world 1, "mundo01.faseN"; each level's file defines its own.
template <int N>
std::unique_ptr<eng::Scene> makeLevel(Game& game);

/// The second half of level 13, "mundo01.fase13_2".
std::unique_ptr<eng::Scene> makeSubLevel13(Game& game);

/// Registers every scene of the game with the scene manager (at boot), world 2's levels from
/// the level files under the game's assets.
void registerScenes(Game& game);
/// Whether the game has a scene of that name (checked before anything is built or written).
/// A level of world 2 is one when its file under `assetDir` is there and sound; otherwise
/// `why` says what is wrong with it.
bool isSceneName(std::string_view name, const std::filesystem::path& assetDir, std::string& why);

}  // namespace lumidor
