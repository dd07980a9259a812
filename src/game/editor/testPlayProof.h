#pragma once

// What the editor tells the rest of the game when its maker wins a test play of a saved level.

#include <filesystem>

namespace lumidor {

class Game;

/// The saved level at `levelFile` was just won in test play, from its own start, unchanged
/// since it was saved: the proof that it can be won.
void testPlayWon(Game& game, const std::filesystem::path& levelFile);

}  // namespace lumidor
