/*
 * Builds the fixed list of things the editor offers, each a ready piece with its look, body, tag
 * and starting motion. Small makers fill in what a kind of piece needs, some of them starting from
 * the picture or box that world 1's own functions return. The entries that stand for the hero, the
 * goal and the start block carry only a role, because they have no piece of their own to copy.
 */
#include "game/editor/editorPalette.h"

#include <vector>

#include "game/mundo01/colourPads.h"
#include "game/mundo01/fireballs.h"
#include "game/mundo01/hazardPieces.h"
#include "game/mundo01/tags.h"

namespace lumidor {

namespace {

// The name is kept in the piece itself and the inner picture's pointer stays null. Without a body
// the piece is only something to look at.
PlanPiece picture(const char* file, float w, float h, std::optional<eng::BodyDef> body) {
  PlanPiece p;
  p.kind = PlanPiece::Kind::Picture;
  p.file = file;
  p.picture = Picture{nullptr, w, h, 0, 0};
  p.picture.body = body;
  return p;
}

PlanPiece box(float w, float h) {
  PlanPiece p;
  p.kind = PlanPiece::Kind::Box;
  // A box is held by its top left corner, so 40 by 40 starts at (-20, -20) to be centred on the
  // origin.
  p.box = Box{-w / 2, -h / 2, w, h};
  return p;
}

PlanPiece key() {
  PlanPiece p;
  p.kind = PlanPiece::Kind::Key;
  return p;
}

PlanPiece gate() {
  PlanPiece p = picture("img/fase6/grade.png", 43, 67, eng::BodyDef{});
  p.gate = true;
  return p;
}

// The radius is given apart from the drawn size: the wheel is 22 by 23 with a radius of 8, so its
// edge reaches past its body.
PlanPiece hazard(const char* file, float w, float h, float radius, Orbit path) {
  PlanPiece p = picture(file, w, h, eng::BodyDef{.radius = radius});
  p.tag = tags::kSpikedWheel;
  p.orbit = path;
  return p;
}

// A platform sliding 80 points right and back, two seconds each way.
PlanPiece slider() {
  PlanPiece p = picture("img/pedraMaior.png", 83, 11, eng::BodyDef{});
  // The links name places, not distances: the second one goes to x 0, where the piece began, so
  // the loop closes without a jump.
  p.chain = {TweenLink{.time = 2000, .x = 80.0f}, TweenLink{.time = 2000, .x = 0.0f}};
  return p;
}

PlanPiece spike() {
  PlanPiece p;
  p.kind = PlanPiece::Kind::Spike;
  p.tag = tags::kSpike1;
  return p;
}

// Takes over the tag the picture already has, so the piece is known by the same tag as in world 1.
PlanPiece fromPicture(PlanPiece::Kind kind, const Picture& picture, std::optional<Orbit> path) {
  PlanPiece p;
  p.kind = kind;
  p.picture = picture;
  p.file = picture.file;
  p.tag = picture.tag;
  p.orbit = path;
  return p;
}

PlanPiece crumbling() {
  PlanPiece p = fromPicture(PlanPiece::Kind::CrumblingRock, crumblingRock(0, 0), std::nullopt);
  p.crumbleMs = kCrumbleMs;
  return p;
}

PlanPiece fireball() {
  PlanPiece p;
  p.kind = PlanPiece::Kind::Fireball;
  p.fireball = Fireball{0, 0, -350};
  return p;
}

PlanPiece water(float w, float h) {
  PlanPiece p;
  p.kind = PlanPiece::Kind::WaterFloor;
  p.box = waterFloor(-w / 2, -h / 2, w, h);
  p.tag = p.box.tag;
  return p;
}

// Level 13's first pad: red throws forward, green straight up, blue back.
PlanPiece colourPad() {
  PlanPiece p;
  p.kind = PlanPiece::Kind::ColourPad;
  p.pad = {
      tags::kPad1, 0, 0, {{kPadRed, {60, -170}}, {kPadGreen, {0, -300}}, {kPadBlue, {-100, -300}}}};
  return p;
}

std::vector<PaletteEntry> entries() {
  using Role = PaletteEntry::Role;
  return {
      {"Floor", Role::Piece, picture("img/pedraMaior.png", 83, 11, eng::BodyDef{})},
      {"Rock", Role::Piece, picture("img/pedra.png", 30, 10, eng::BodyDef{})},
      {"Box", Role::Piece, box(40, 40)},
      {"Picture", Role::Piece, picture("img/fase4/miniChao.png", 86, 90, std::nullopt)},
      {"Spiked wheel", Role::Piece,
       hazard("img/rodaEspinho.png", 22, 23, 8, Orbit{.rx = 40, .kx = 3, .spin = 6}),
       tags::kSpikedWheel},
      {"Gear", Role::Piece,
       hazard("img/fase5/engrenagem.png", 70, 68, 32, Orbit{.ry = 30, .ky = 2, .spin = 4}),
       tags::kSpikedWheel},
      {"Moving floor", Role::Piece, slider()},
      {"Key", Role::Piece, key()},
      {"Gate", Role::Piece, gate()},
      {"Hero start", Role::Hero},
      {"Goal", Role::Goal},
      {"Start block", Role::StartBlock},
      // The hazards a level shares with world 1's.
      {"Saw", Role::Piece,
       fromPicture(PlanPiece::Kind::Saw, saw(0, 0), Orbit{.rx = 40, .kx = 3, .spin = 6}),
       tags::kSpikedWheel},
      {"Spike", Role::Piece, spike()},
      {"Spring", Role::Piece, fromPicture(PlanPiece::Kind::Picture, spring(0, 0), std::nullopt)},
      {"Crumbling rock", Role::Piece, crumbling()},
      {"Fireball", Role::Piece, fireball()},
      {"Water floor", Role::Piece, water(100, 10)},
      {"Colour pad", Role::Piece, colourPad()},
  };
}

}  // namespace

std::span<const PaletteEntry> palette() {
  // Built on the first call and not changed after, so the span handed out stays valid and an index
  // into it keeps its meaning.
  static const std::vector<PaletteEntry> kEntries = entries();
  return kEntries;
}

}  // namespace lumidor
