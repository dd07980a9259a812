#include "game/editor/testPlayProof.h"

#include "game/Game.h"

namespace lumidor {

// The store of proofs ("beaten before it counts") hooks in here; until it does, the win is
// only said in the editor's status line.
void testPlayWon(Game& /*game*/, const std::filesystem::path& /*levelFile*/) {}

}  // namespace lumidor
