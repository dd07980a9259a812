#pragma once

// What the editor can place: each entry is a level file's piece, made at the origin and moved
// to where it is placed, with the tag that makes it deadly.

#include <span>
#include <string>

#include "game/levelFiles/levelFile.h"

namespace lumidor {

struct PaletteEntry {
  enum class Role { Piece, Hero, Goal, StartBlock };
  const char* name;  ///< shown in the editor's strip
  Role role = Role::Piece;
  PlanPiece piece{};                ///< a Piece's kind and look, centred on (0, 0)
  const char* deadlyTag = nullptr;  ///< the hero dies on touching it
};

/// Every entry, in the strip's order.
std::span<const PaletteEntry> palette();

}  // namespace lumidor
