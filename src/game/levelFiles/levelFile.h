#pragma once

// A level written as a JSON file ("version": 1, see docs/levels.md): read into a plan of the
// same records world 1's tables use, which a FileLevel builds through the level skeleton.

#include <array>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/mundo01/bobbingSpikes.h"
#include "game/mundo01/colourPads.h"
#include "game/mundo01/fireballs.h"
#include "game/mundo01/levelPieces.h"
#include "game/mundo01/levelSkeleton.h"

namespace lumidor {

/// Layers of a scrolling level's camera, 1 in front.
inline constexpr int kCameraLayers = 8;

/// One entry of a level file's "pieces", in drawing order (back to front).
struct PlanPiece {
  enum class Kind {
    Picture,
    Box,
    Key,
    Rocks,
    Goal,
    StartBlock,
    Hero,
    Controls,
    Camera,
    Spike,
    Saw,
    CrumblingRock,
    Fireball,
    WaterFloor,
    Fish,
    WaterBall,
    ColourPad,
  };
  Kind kind = Kind::Picture;
  std::string file;   ///< a picture's file under the assets, "img/..."
  std::string tag;    ///< "" for none
  Picture picture{};  ///< its file and tag point into the strings above once built
  Box box{};
  eng::Vec2 at{};        ///< a key's centre
  OverlapSpike spike{};  ///< its tag points into the string above once built
  std::optional<Orbit> orbit;
  std::vector<TweenLink> chain;
  bool gate = false;  ///< taking a key raises it
  Fireball fireball{};
  bool fromWater = false;  ///< a fireball that is solid only once it has met water
  double crumbleMs = 0;    ///< a crumbling rock's time under the hero
  ColourPad pad{};
  int layer = 0;  ///< the camera's layer (1 front .. kCameraLayers); 0: not scrolled
};

/// A scrolling level's view: it follows the hero, each layer moving by its ratio.
struct CameraPlan {
  std::array<float, kCameraLayers> parallax{1, 1, 1, 1, 1, 1, 1, 1};
  std::optional<std::array<float, 4>> bounds;  ///< xMin, xMax, yMin, yMax of the focus
  float damping = 1;
};

/// What a level file asks for. The settings carry no name, score or unlock of their own: the
/// place that plays the file gives those.
struct LevelPlan {
  LevelSettings settings;
  std::vector<PlanPiece> pieces;
  std::optional<CameraPlan> camera;  ///< none: one fixed screen
};

/// Why a level file was refused: the field, and what is wrong with it.
struct LevelFileError {
  std::string field;  ///< "pieces[3].file", or "" for the file as a whole
  std::string why;
};

/// A level file is a few kilobytes; anything past this is not one.
inline constexpr std::size_t kLevelFileLimit = 512 * 1024;
inline constexpr int kLevelFileDepth = 8;
inline constexpr std::size_t kMaxPieces = 1000;
/// Links of one tween chain, as many as the skeleton keeps.
inline constexpr std::size_t kMaxChainLinks = 4;

/// Whether a picture named by a level exists ("img/fase5/cenario.png").
using PictureCheck = std::function<bool(std::string_view file)>;

/// Reads a level file's text; `error` is filled when it returns nothing.
std::optional<LevelPlan> parseLevelFile(std::string_view text, const PictureCheck& exists,
                                        LevelFileError& error);

/// The one line a refused file gets: "FILE: FIELD: why".
std::string describe(const std::string& fileName, const LevelFileError& error);

/// Reads the level file at `file`, its pictures looked for under `assetDir`; when it is
/// refused, `line` says why in the form above. `bytes`, when given, gets the file as it was read,
/// so that what is parsed and what is kept of it are the same.
std::optional<LevelPlan> loadLevelFile(const std::filesystem::path& file,
                                       const std::filesystem::path& assetDir, std::string& line,
                                       std::string* bytes = nullptr);

}  // namespace lumidor
