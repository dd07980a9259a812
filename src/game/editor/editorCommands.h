#pragma once

// What the editor does to a level, as plain functions on its plan. Each returns whether the
// plan changed, so that a history keeps only real steps. A piece is told by its index in
// `plan.pieces`; the hero, the goal and the start block stand where the settings say.

#include <cstddef>
#include <optional>

#include "engine/display/Geometry.h"
#include "game/editor/editorPalette.h"
#include "game/levelFiles/levelFile.h"

namespace lumidor {

/// The editor's grid, in points.
inline constexpr float kGrid = 10;
/// The widest world the editor makes: ten screens.
inline constexpr float kEditorWorldWidth = 4800;

/// A new level: the start block and the hero on it at the left, the goal at the right.
LevelPlan blankLevel();

/// Where a piece stands (its centre), and the rectangle it covers as the level starts (a piece
/// on an orbit where its path begins), in world points.
eng::Vec2 placeOf(const LevelPlan& plan, std::size_t piece);
eng::Bounds boundsOf(const LevelPlan& plan, std::size_t piece);
/// Whether the piece can be picked up at all (not the controls or the camera).
bool selectable(const LevelPlan& plan, std::size_t piece);
/// The topmost selectable piece covering `at`, if any.
std::optional<std::size_t> pieceAt(const LevelPlan& plan, eng::Vec2 at);

/// Puts `entry` centred on `at`: a new piece at the front, or the hero, goal or start block
/// moved there (the start block made when there was none). Returns the piece's index.
std::size_t place(LevelPlan& plan, const PaletteEntry& entry, eng::Vec2 at);
/// Moves a piece, its motion with it.
bool moveBy(LevelPlan& plan, std::size_t piece, eng::Vec2 by);
/// Grows (or shrinks) a picture or a box; never below one grid step.
bool resizeBy(LevelPlan& plan, std::size_t piece, float dw, float dh);
/// Turns a picture by `degrees` (kept within -180 to 180).
bool rotateBy(LevelPlan& plan, std::size_t piece, float degrees);
/// Takes a piece out; the hero and the goal cannot go (a level needs both).
bool removePiece(LevelPlan& plan, std::size_t piece);

/// A picture's motion, in turn: none, a swing left and right, up and down, a circle, a slide
/// there and back (a tween chain), and none again. A saw swings the same but never slides; a
/// spike bobs or stands.
bool nextMotion(LevelPlan& plan, std::size_t piece);
/// Widens (or narrows) the motion by `by` points.
bool stretchMotion(LevelPlan& plan, std::size_t piece, float by);
/// Makes the motion faster (or slower): `steps` halves of a turn a second for an orbit, 250 ms
/// less per link for a chain.
bool speedUpMotion(LevelPlan& plan, std::size_t piece, int steps);

/// The plan as a level file holds it: when pieces stand past the screen's right edge, a
/// scrolling view over a world that wide, every piece in its front layer.
LevelPlan levelForPlay(const LevelPlan& plan);

}  // namespace lumidor
