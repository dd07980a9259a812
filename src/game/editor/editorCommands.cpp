/*
 * Carries out the level editor's commands on a LevelPlan: finding the piece under a point,
 * placing, moving, resizing, turning and removing pieces, and giving them motion. Pieces are named
 * by their index in plan.pieces, which placing a start block or removing a piece can shift. The
 * hero, goal, start block and rocks keep their positions in the plan's settings, so the commands
 * change both places together. A false answer means the plan was left as it was, which is how
 * EditHistory::run knows not to record a step. levelForPlay() derives a playable copy from the
 * edited plan.
 */
#include "game/editor/editorCommands.h"

#include <algorithm>
#include <cmath>

#include "game/mundo01/colourPads.h"

namespace lumidor {

namespace {

using Kind = PlanPiece::Kind;

constexpr float kScreenW = 480, kScreenH = 320;
constexpr eng::Vec2 kDefaultGoal{kScreenW - 50, 140};
constexpr eng::Vec2 kDefaultStartBlock{0, 160};
// The sizes the level skeleton draws these at.
constexpr eng::Vec2 kHeroSize{10, 10}, kGoalSize{70, 60}, kBlockSize{90, 30}, kKeySize{10, 12};
constexpr eng::Vec2 kRockSize{30, 10}, kSpikeSize{24, 15};
constexpr eng::Vec2 kFireballSize{10, 10};
// A new motion's reach and a chain link's shortest time.
constexpr float kSwing = 40;
constexpr double kShortestLink = 250;

// The first piece of the kind, or pieces.size() when there is none.
std::size_t find(const LevelPlan& plan, Kind kind) {
  for (std::size_t i = 0; i < plan.pieces.size(); ++i)
    if (plan.pieces[i].kind == kind) return i;
  return plan.pieces.size();
}

eng::Bounds around(eng::Vec2 c, eng::Vec2 size) {
  return {c.x - size.x / 2, c.y - size.y / 2, c.x + size.x / 2, c.y + size.y / 2};
}

bool isPicture(const LevelPlan& plan, std::size_t piece) {
  return piece < plan.pieces.size() && plan.pieces[piece].kind == Kind::Picture;
}

// What can be given a motion: pictures, saws (on orbits) and spikes (bobbing).
bool moves(const LevelPlan& plan, std::size_t piece) {
  if (piece >= plan.pieces.size()) return false;
  const Kind k = plan.pieces[piece].kind;
  return k == Kind::Picture || k == Kind::Saw || k == Kind::Spike;
}

// Brings an angle into the range above -180 up to and including 180: 190 becomes -170, and -180
// becomes 180.
float wrapped(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}

}  // namespace

LevelPlan blankLevel() {
  LevelPlan plan;
  LevelSettings& s = plan.settings;
  s.backdrop = Backdrop{};
  s.points.reset();
  s.progressCell.reset();
  s.heroStart = {20, 130};
  s.startBlock = kDefaultStartBlock;
  s.goalFlag = kDefaultGoal;
  // These pieces carry only their kind, as their positions are in the settings above. The order
  // matters to pieceAt(), which tries the last piece first: the hero wins over the goal, and the
  // goal over the start block.
  for (Kind k : {Kind::StartBlock, Kind::Goal, Kind::Hero}) {
    PlanPiece p;
    p.kind = k;
    plan.pieces.push_back(p);
  }
  return plan;
}

// The point a piece is handled by: its centre, or for rocks the first one. A bad index throws, as
// at() checks it; controls and camera have no place and give the origin.
eng::Vec2 placeOf(const LevelPlan& plan, std::size_t piece) {
  const PlanPiece& p = plan.pieces.at(piece);
  const LevelSettings& s = plan.settings;
  switch (p.kind) {
    case Kind::Picture:
    case Kind::Saw:
    case Kind::CrumblingRock:
    case Kind::Fish:
      return {p.picture.cx, p.picture.cy};
    case Kind::Box:
    case Kind::WaterFloor:
      return {p.box.left + p.box.w / 2, p.box.top + p.box.h / 2};
    case Kind::Fireball:
      return {p.fireball.cx, p.fireball.cy};
    case Kind::ColourPad:
      return {p.pad.cx, p.pad.cy};
    case Kind::Key:
    case Kind::WaterBall:
      return p.at;
    case Kind::Spike:
      return p.spike.at;
    case Kind::Hero:
      return s.heroStart;
    case Kind::Goal:
      // A plan may leave the goal unset; it then counts as standing at the default spot, and
      // moveBy() starts from there.
      return s.goalFlag.value_or(kDefaultGoal);
    case Kind::StartBlock:
      return s.startBlock.value_or(kDefaultStartBlock);
    case Kind::Rocks:
      return s.rocks.empty() ? eng::Vec2{} : s.rocks.front();
    case Kind::Controls:
    case Kind::Camera:
      break;
  }
  return {};
}

// The box pieceAt() tests and levelForPlay() measures. It starts from placeOf() and then corrects
// for motion, since an orbiting or bobbing piece need not stand at its stored place.
eng::Bounds boundsOf(const LevelPlan& plan, std::size_t piece) {
  const PlanPiece& p = plan.pieces.at(piece);
  eng::Vec2 c = placeOf(plan, piece);
  // A piece on an orbit stands where the level's first frame puts it.
  if (p.orbit && p.orbit->rx != 0)
    c.x = static_cast<float>(p.orbit->cx + p.orbit->rx * std::cos(p.orbit->px));
  // A radius of 0 means no motion on that axis, so the piece's own coordinate stays.
  if (p.orbit && p.orbit->ry != 0)
    c.y = static_cast<float>(p.orbit->cy + p.orbit->ry * std::sin(p.orbit->py));
  // The bob's far end downwards: a centre of 100 with a reach of 40 puts the spike at 140.
  if (p.kind == Kind::Spike && p.spike.bob)
    c.y = static_cast<float>(p.spike.bob->centre + p.spike.bob->reach);
  switch (p.kind) {
    case Kind::Saw:
    case Kind::CrumblingRock:
    case Kind::Fish:
    case Kind::Picture: {
      // A turned picture covers the box around its turned corners.
      const float w = p.picture.w * p.picture.scale, h = p.picture.h * p.picture.scale;
      const float a = p.picture.rotation * 3.14159265f / 180;
      // Each side adds its share to both directions. A 40 by 20 picture turned by 90 degrees
      // covers 20 by 40; the absolute values keep a share positive whatever the angle.
      const float cw = std::abs(w * std::cos(a)) + std::abs(h * std::sin(a));
      const float ch = std::abs(w * std::sin(a)) + std::abs(h * std::cos(a));
      return around(c, {cw, ch});
    }
    case Kind::Box:
    case Kind::WaterFloor:
      return {p.box.left, p.box.top, p.box.left + p.box.w, p.box.top + p.box.h};
    case Kind::Fireball:
    case Kind::WaterBall:
      return around(c, kFireballSize);
    case Kind::Key:
      return around(c, kKeySize);
    case Kind::ColourPad:
      return around(c, {ColourPads::kW, ColourPads::kH});
    case Kind::Spike:
      return around(c, kSpikeSize);
    case Kind::Hero:
      return around(c, kHeroSize);
    case Kind::Goal:
      return around(c, kGoalSize);
    case Kind::StartBlock:
      return around(c, kBlockSize);
    case Kind::Rocks: {
      // Starts from the first rock's box and grows to take in the others, so a click in a gap
      // between rocks can also pick the group.
      eng::Bounds b = around(c, kRockSize);
      for (eng::Vec2 r : plan.settings.rocks) {
        b.include({r.x - kRockSize.x / 2, r.y - kRockSize.y / 2});
        b.include({r.x + kRockSize.x / 2, r.y + kRockSize.y / 2});
      }
      return b;
    }
    case Kind::Controls:
    case Kind::Camera:
      break;
  }
  return around(c, {});
}

// Controls and camera have no place in the level to click or drag. The index check also lets
// callers pass one that is out of range.
bool selectable(const LevelPlan& plan, std::size_t piece) {
  if (piece >= plan.pieces.size()) return false;
  const Kind k = plan.pieces[piece].kind;
  return k != Kind::Controls && k != Kind::Camera;
}

std::optional<std::size_t> pieceAt(const LevelPlan& plan, eng::Vec2 at) {
  // From last to first, so of overlapping pieces the one added latest is picked. Testing before
  // decrementing keeps the unsigned index from wrapping, also with no pieces at all.
  for (std::size_t i = plan.pieces.size(); i-- > 0;)
    if (selectable(plan, i) && boundsOf(plan, i).contains(at.x, at.y)) return i;
  return std::nullopt;
}

// Puts a palette entry at a point and returns the index of its piece. Hero, goal and start block
// exist once, so placing one again only moves it; other entries add a new piece at the end.
std::size_t place(LevelPlan& plan, const PaletteEntry& entry, eng::Vec2 at) {
  using Role = PaletteEntry::Role;
  LevelSettings& s = plan.settings;
  switch (entry.role) {
    case Role::Hero:
      s.heroStart = at;
      return find(plan, Kind::Hero);
    case Role::Goal:
      s.goalFlag = at;
      return find(plan, Kind::Goal);
    case Role::StartBlock:
      s.startBlock = at;
      if (find(plan, Kind::StartBlock) == plan.pieces.size()) {
        PlanPiece block;
        block.kind = Kind::StartBlock;
        // Inserted in front, so pieceAt() tries it last. Every other piece's index goes up by one,
        // and indices held from before no longer fit.
        plan.pieces.insert(plan.pieces.begin(), block);
      }
      return find(plan, Kind::StartBlock);
    case Role::Piece:
      break;
  }
  PlanPiece p = entry.piece;
  // A scrolling level keeps its world in the front layer.
  if (plan.camera) p.layer = 1;
  // The contact rule belongs to the level, not the piece, so a second piece with the same tag adds
  // no second rule.
  if (entry.deadlyTag) {
    const bool known = std::any_of(s.deadly.begin(), s.deadly.end(), [&](const DeadlyContact& d) {
      return d.tag == entry.deadlyTag;
    });
    if (!known) s.deadly.push_back({entry.deadlyTag, kCrushDeath});
  }
  plan.pieces.push_back(std::move(p));
  const std::size_t added = plan.pieces.size() - 1;
  // The point is used as an offset, so entry pieces are laid out around the origin: one at 0, 0
  // placed at 120, 80 lands there. Going through moveBy() carries its orbit and chain along too.
  moveBy(plan, added, at);
  return added;
}

bool moveBy(LevelPlan& plan, std::size_t piece, eng::Vec2 by) {
  if (!selectable(plan, piece) || (by.x == 0 && by.y == 0)) return false;
  PlanPiece& p = plan.pieces[piece];
  LevelSettings& s = plan.settings;
  auto shift = [by](eng::Vec2& v) {
    v.x += by.x;
    v.y += by.y;
  };
  switch (p.kind) {
    case Kind::Picture:
    case Kind::Saw:
    case Kind::CrumblingRock:
    case Kind::Fish:
      p.picture.cx += by.x;
      p.picture.cy += by.y;
      // Orbit centres and chain ends are level coordinates, not offsets from the piece. Left
      // behind, they would pull a moved piece back to its old path.
      if (p.orbit) {
        p.orbit->cx += by.x;
        p.orbit->cy += by.y;
      }
      for (TweenLink& l : p.chain) {
        // A link may drive only one axis; the unset one stays unset.
        if (l.x) *l.x += by.x;
        if (l.y) *l.y += by.y;
      }
      break;
    case Kind::Box:
    case Kind::WaterFloor:
      p.box.left += by.x;
      p.box.top += by.y;
      break;
    case Kind::Fireball:
      p.fireball.cx += by.x;
      p.fireball.cy += by.y;
      break;
    case Kind::ColourPad:
      p.pad.cx += by.x;
      p.pad.cy += by.y;
      break;
    case Kind::Key:
    case Kind::WaterBall:
      shift(p.at);
      break;
    case Kind::Spike:
      shift(p.spike.at);
      // The bob runs up and down only, so just its height follows.
      if (p.spike.bob) p.spike.bob->centre += by.y;
      break;
    case Kind::Hero:
      shift(s.heroStart);
      break;
    case Kind::Goal:
      // Writes the default down first when the goal is unset, so that there is a value to shift.
      s.goalFlag = placeOf(plan, piece);
      shift(*s.goalFlag);
      break;
    case Kind::StartBlock:
      if (!s.startBlock) return false;
      shift(*s.startBlock);
      break;
    case Kind::Rocks:
      for (eng::Vec2& r : s.rocks) shift(r);
      break;
    case Kind::Controls:
    case Kind::Camera:
      return false;
  }
  return true;
}

bool resizeBy(LevelPlan& plan, std::size_t piece, float dw, float dh) {
  if (piece >= plan.pieces.size()) return false;
  PlanPiece& p = plan.pieces[piece];
  // No side shrinks below kGrid, so a piece keeps an area that can be clicked. At that limit
  // further shrinking changes nothing and the command answers false.
  auto grown = [](float size, float by) { return std::max(kGrid, size + by); };
  if (p.kind == Kind::Picture) {
    Picture& pic = p.picture;
    const float w = grown(pic.w, dw), h = grown(pic.h, dh);
    if (w == pic.w && h == pic.h) return false;
    // A round body keeps its share of the picture.
    if (pic.body && pic.body->radius) *pic.body->radius *= w / pic.w;
    // Set only after the radius above has used the old width: from 40 to 60 wide, a radius of 15
    // becomes 22.5.
    pic.w = w;
    pic.h = h;
    return true;
  }
  if (p.kind == Kind::Box || p.kind == Kind::WaterFloor) {
    Box& b = p.box;
    const float w = grown(b.w, dw), h = grown(b.h, dh);
    if (w == b.w && h == b.h) return false;
    // It grows about its centre, as a picture does.
    b.left -= (w - b.w) / 2;
    // From 30 to 50 high, the top goes up by 10 and the middle stays.
    b.top -= (h - b.h) / 2;
    b.w = w;
    b.h = h;
    return true;
  }
  return false;
}

bool rotateBy(LevelPlan& plan, std::size_t piece, float degrees) {
  if (!isPicture(plan, piece) || std::fmod(degrees, 360.0f) == 0) return false;
  float& r = plan.pieces[piece].picture.rotation;
  // Kept in range however often it is turned: 170 plus 45 gives 215, stored as -145.
  r = wrapped(r + degrees);
  return true;
}

bool removePiece(LevelPlan& plan, std::size_t piece) {
  if (!selectable(plan, piece)) return false;
  const Kind k = plan.pieces[piece].kind;
  // A level keeps its hero and goal; they can be moved but not removed.
  if (k == Kind::Hero || k == Kind::Goal) return false;
  // The position goes with the piece, or the settings would still hold a start block or rocks that
  // no piece stands for.
  if (k == Kind::StartBlock) plan.settings.startBlock.reset();
  if (k == Kind::Rocks) plan.settings.rocks.clear();
  plan.pieces.erase(plan.pieces.begin() + static_cast<std::ptrdiff_t>(piece));
  return true;
}

// Steps a piece to its next kind of motion: from none to side to side, up and down, both at once,
// then for pictures a tween chain, and back to none. The state is read from the piece itself, so
// the order of the tests below sets the cycle.
bool nextMotion(LevelPlan& plan, std::size_t piece) {
  if (!moves(plan, piece)) return false;
  PlanPiece& p = plan.pieces[piece];
  if (p.kind == Kind::Spike) {
    // A spike only bobs.
    if (p.spike.bob)
      p.spike.bob.reset();
    else
      p.spike.bob = SpikeBob{p.spike.at.y, 2, kSwing};
    return true;
  }
  const eng::Vec2 c{p.picture.cx, p.picture.cy};
  // Read before the branches, since each of them that sets an orbit builds a new one and would
  // lose the spin.
  const float spin = p.orbit ? p.orbit->spin : 0;  // a wheel keeps turning
  // The motion keeps the piece where it is drawn now: the path's centre is its place.
  if (!p.chain.empty()) {
    p.chain.clear();
  } else if (!p.orbit) {
    p.orbit = Orbit{.cx = c.x, .cy = c.y, .rx = kSwing, .kx = 2, .spin = spin};
  } else if (p.orbit->ry == 0) {
    p.orbit = Orbit{.cx = c.x, .cy = c.y, .ry = kSwing, .ky = 2, .spin = spin};
  } else if (p.orbit->rx == 0) {
    p.orbit =
        Orbit{.cx = c.x, .cy = c.y, .rx = kSwing, .ry = kSwing, .kx = 2, .ky = 2, .spin = spin};
  } else {
    // The end of the cycle for a saw. A picture at x 100 instead slides to 180 and back to 100,
    // which the next call clears.
    p.orbit.reset();
    // A saw has no tween chain of its own.
    if (p.kind == Kind::Picture)
      p.chain = {TweenLink{.time = 2000, .x = c.x + 2 * kSwing}, TweenLink{.time = 2000, .x = c.x}};
  }
  return true;
}

bool stretchMotion(LevelPlan& plan, std::size_t piece, float by) {
  if (!moves(plan, piece) || by == 0) return false;
  PlanPiece& p = plan.pieces[piece];
  // Changes the size of a reach and keeps its sign: -40 by 10 gives -50. Zero stays zero, so a
  // side-to-side path does not turn into a loop, and kGrid is the least reach.
  auto stretch = [by](float r) {
    if (r == 0) return r;
    const float reach = std::max(kGrid, std::abs(r) + by);
    return r < 0 ? -reach : reach;
  };
  if (p.kind == Kind::Spike) {
    if (!p.spike.bob) return false;
    const float before = p.spike.bob->reach;
    p.spike.bob->reach = stretch(before);
    return p.spike.bob->reach != before;
  }
  // An orbit that only spins has no reach to stretch, so it falls through to the chain.
  if (p.orbit && (p.orbit->rx != 0 || p.orbit->ry != 0)) {
    const Orbit before = *p.orbit;
    p.orbit->rx = stretch(p.orbit->rx);
    p.orbit->ry = stretch(p.orbit->ry);
    return p.orbit->rx != before.rx || p.orbit->ry != before.ry;
  }
  if (!p.chain.empty()) {
    // Every link's far end moves out from the piece's place.
    bool changed = false;
    // Ends at the piece's own place are the way back and stay put: for a picture at 100 with ends
    // at 180 and 100, stretching by 10 gives 190 and 100.
    for (TweenLink& l : p.chain) {
      if (l.x && *l.x != p.picture.cx) {
        const float d = *l.x - p.picture.cx, reach = std::max(kGrid, std::abs(d) + by);
        const float x = p.picture.cx + (d < 0 ? -reach : reach);
        changed = changed || x != *l.x;
        *l.x = x;
      }
      if (l.y && *l.y != p.picture.cy) {
        const float d = *l.y - p.picture.cy, reach = std::max(kGrid, std::abs(d) + by);
        const float y = p.picture.cy + (d < 0 ? -reach : reach);
        changed = changed || y != *l.y;
        *l.y = y;
      }
    }
    return changed;
  }
  return false;
}

bool speedUpMotion(LevelPlan& plan, std::size_t piece, int steps) {
  if (!moves(plan, piece) || steps == 0) return false;
  PlanPiece& p = plan.pieces[piece];
  // Half a unit a step, with the sign, and so the direction, kept. A change that would end below
  // 0.5 is refused whole rather than cut short: 2 by -1 step gives 1.5, but 1 by -2 steps stays 1.
  auto faster = [steps](double k) {
    const double next = std::abs(k) + 0.5 * steps;
    return next < 0.5 ? k : (k < 0 ? -next : next);
  };
  if (p.kind == Kind::Spike) {
    if (!p.spike.bob) return false;
    const double before = p.spike.bob->k;
    p.spike.bob->k = faster(before);
    return p.spike.bob->k != before;
  }
  if (p.orbit) {
    const Orbit before = *p.orbit;
    p.orbit->kx = faster(p.orbit->kx);
    p.orbit->ky = faster(p.orbit->ky);
    return p.orbit->kx != before.kx || p.orbit->ky != before.ky;
  }
  bool changed = false;
  for (TweenLink& l : p.chain) {
    // A chain gets faster by taking less time: one step turns 2000 into 1750, down to
    // kShortestLink. Slowing down has no upper limit.
    const double t = std::max(kShortestLink, l.time - 250.0 * steps);
    changed = changed || t != l.time;
    l.time = t;
  }
  return changed;
}

// Works on a copy, so the edited plan never gains the camera made here. A plan with its own
// camera, or one that fits the screen, comes back unchanged.
LevelPlan levelForPlay(const LevelPlan& plan) {
  LevelPlan out = plan;
  if (out.camera) return out;
  float right = kScreenW;
  for (std::size_t i = 0; i < out.pieces.size(); ++i)
    if (selectable(out, i)) right = std::max(right, boundsOf(out, i).xMax);
  if (right <= kScreenW) return out;
  // Past the screen's edge: the view follows the hero over a world as wide as the pieces go.
  const float width = std::min(kEditorWorldWidth, std::ceil(right / kGrid) * kGrid);
  CameraPlan& cam = out.camera.emplace();
  // Half a screen is kept from each end: a world 720 wide gives 240 to 480 across. Both vertical
  // bounds are 160, as the world is one screen high.
  cam.bounds = std::array<float, 4>{kScreenW / 2, width - kScreenW / 2, kScreenH / 2, kScreenH / 2};
  for (PlanPiece& p : out.pieces)
    if (p.kind != Kind::Controls) p.layer = 1;
  PlanPiece view;
  view.kind = Kind::Camera;
  // In front of the others, so indices in the copy are one higher than in the edited plan.
  out.pieces.insert(out.pieces.begin(), view);
  return out;
}

}  // namespace lumidor
