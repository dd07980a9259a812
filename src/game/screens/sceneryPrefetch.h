#pragma once

#include <string>

namespace lumidor {

class Game;

/// Starts decoding the pictures of the level `scene` ("mundo01.fase11": img/fase11/) on the
/// loader's threads while the current screen is shown, so that entering the level finds them
/// ready. Nothing for a level without a folder of its own, nor headless.
void prefetchScenery(Game& game, const std::string& scene);

}  // namespace lumidor
