/*
 * Turns a level plan into JSON text. The helpers in the unnamed namespace each build one JSON
 * value from one kind of record, comparing it with a default-built record or a named constant to
 * decide which fields to write. writeLevelFile gathers the level-wide settings into one object,
 * then lays out the text by hand and appends the pieces in plan order, which is their drawing
 * order. The ordered JSON type keeps keys as they were inserted, so the order of the assignments
 * here is the order of the fields in the file.
 */
#include "game/levelFiles/levelWriter.h"

#include <charconv>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>

#include "game/mundo01/colourPads.h"
#include "game/mundo01/hazardPieces.h"
#include "game/mundo01/tags.h"

namespace lumidor {

namespace {

using nlohmann::json;
using ordered = nlohmann::ordered_json;

// A float as the shortest decimal that reads back as the same float: 0.3 rather than
// 0.30000001192092896.
ordered number(float f) {
  char text[32];
  // to_chars writes no terminating zero, hence the string built from text up to end before strtod
  // reads it. Parsing the short decimal as a double gives nlohmann a value that prints short too,
  // where widening f directly would bring out the extra digits.
  const auto end = std::to_chars(text, text + sizeof text, f).ptr;
  const double d = std::strtod(std::string(text, end).c_str(), nullptr);
  // A whole value goes out as an integer, so 350 is written as 350 and not 350.0.
  if (d == static_cast<double>(static_cast<long long>(d))) return static_cast<long long>(d);
  return d;
}
const char* colourName(std::string_view image) {
  if (image == kPadRed) return "red";
  if (image == kPadGreen) return "green";
  return "blue";
}

// The overload for fields that are doubles already, such as crumbleMs: these need no shortening,
// only the whole-number form. The argument's type picks the overload, so casting a float to double
// at a call would lose the short decimal.
ordered number(double d) {
  if (d == static_cast<double>(static_cast<long long>(d))) return static_cast<long long>(d);
  return d;
}

// A fireball's leap when the file names none, points a second upward.
constexpr float kDefaultLeap = 350;

ordered point(eng::Vec2 p) { return ordered{{"x", number(p.x)}, {"y", number(p.y)}}; }

// A body wholly at its defaults comes out as {} and not as null, so a picture that has one still
// gets a "body" field. The radius is optional, so its presence decides, and a radius of 0 would be
// written.
ordered body(const eng::BodyDef& b) {
  const eng::BodyDef plain;
  ordered o = ordered::object();
  if (b.type == eng::BodyType::Dynamic) o["type"] = "dynamic";
  if (b.density != plain.density) o["density"] = number(b.density);
  if (b.friction != plain.friction) o["friction"] = number(b.friction);
  if (b.bounce != plain.bounce) o["bounce"] = number(b.bounce);
  if (b.radius) o["radius"] = number(*b.radius);
  if (b.fixedRotation) o["fixedRotation"] = true;
  if (b.isSensor) o["sensor"] = true;
  return o;
}

// The centre is written every time. The other fields are dropped at their neutral values, which
// are 0 for rx, ry, px, py and spin but 1 for kx and ky.
ordered orbit(const Orbit& p) {
  ordered o{{"x", number(p.cx)}, {"y", number(p.cy)}};
  if (p.rx != 0) o["rx"] = number(p.rx);
  if (p.ry != 0) o["ry"] = number(p.ry);
  if (p.kx != 1) o["kx"] = number(p.kx);
  if (p.ky != 1) o["ky"] = number(p.ky);
  if (p.px != 0) o["px"] = number(p.px);
  if (p.py != 0) o["py"] = number(p.py);
  if (p.spin != 0) o["spin"] = number(p.spin);
  return o;
}

// The targets of a link are optionals, so a move to x 0 or a fade to alpha 0 is written, while a
// target that is not set leaves no field. Only delay is left out for being 0.
ordered chain(const std::vector<TweenLink>& links) {
  ordered list = ordered::array();
  for (const TweenLink& l : links) {
    ordered o{{"time", number(l.time)}};
    if (l.x) o["x"] = number(*l.x);
    if (l.y) o["y"] = number(*l.y);
    if (l.rotation) o["rotation"] = number(*l.rotation);
    if (l.alpha) o["alpha"] = number(*l.alpha);
    if (l.delay != 0) o["delay"] = number(l.delay);
    list.push_back(std::move(o));
  }
  return list;
}

ordered piece(const PlanPiece& p) {
  using Kind = PlanPiece::Kind;
  // Each case assigns o as a whole before adding its optional fields. A field set ahead of that
  // assignment would be lost, which is why the layer, common to all kinds, is added after the
  // switch.
  ordered o;
  switch (p.kind) {
    case Kind::Picture: {
      const Picture& pic = p.picture;
      o = {{"piece", "picture"}, {"file", p.file},      {"w", number(pic.w)},
           {"h", number(pic.h)}, {"x", number(pic.cx)}, {"y", number(pic.cy)}};
      if (!p.tag.empty()) o["tag"] = p.tag;
      if (pic.body) o["body"] = body(*pic.body);
      if (pic.scale != 1) o["scale"] = number(pic.scale);
      if (pic.rotation != 0) o["rotation"] = number(pic.rotation);
      if (p.orbit) o["orbit"] = orbit(*p.orbit);
      if (!p.chain.empty()) o["chain"] = chain(p.chain);
      if (p.gate) o["gate"] = true;
      break;
    }
    case Kind::Box: {
      const Box& b = p.box;
      o = {{"piece", "box"},
           {"left", number(b.left)},
           {"top", number(b.top)},
           {"w", number(b.w)},
           {"h", number(b.h)}};
      if (!p.tag.empty()) o["tag"] = p.tag;
      // Three states are kept apart: null for a box with no body, no field for the usual solid
      // one, and an object for anything else. The bodies are compared in their written form, so
      // two that would print alike count as equal.
      if (!b.body)
        o["body"] = nullptr;
      else if (body(*b.body) != body(kSolid))
        o["body"] = body(*b.body);
      if (b.radius != 0) o["radius"] = number(b.radius);
      break;
    }
    case Kind::Key:
      o = {{"piece", "key"}, {"x", number(p.at.x)}, {"y", number(p.at.y)}};
      break;
    case Kind::Spike: {
      const OverlapSpike& sp = p.spike;
      o = {{"piece", "spike"}, {"x", number(sp.at.x)}, {"y", number(sp.at.y)}};
      // The default here is kSpike1 and not the empty tag, so a spike with no tag is written with
      // "tag": "".
      if (p.tag != tags::kSpike1) o["tag"] = p.tag;
      if (sp.bob) {
        ordered bob{{"y", number(sp.bob->centre)}};
        if (sp.bob->k != 1) bob["k"] = number(sp.bob->k);
        if (sp.bob->reach != SpikeBob{0, 1}.reach) bob["reach"] = number(sp.bob->reach);
        o["bob"] = std::move(bob);
      }
      break;
    }
    case Kind::Fireball: {
      const Fireball& f = p.fireball;
      o = {{"piece", "fireball"}, {"x", number(f.cx)}, {"y", number(f.cy)}};
      // The record holds an upward leap as a negative speed and the file as a positive one. A leap
      // of -400 is written as 400, and one of -350 is left out as the default.
      if (-f.leap != kDefaultLeap) o["leap"] = number(-f.leap);
      if (f.strokeWidth != Fireball{}.strokeWidth) o["stroke"] = number(f.strokeWidth);
      if (p.fromWater) o["fromWater"] = true;
      break;
    }
    case Kind::WaterFloor:
      o = {{"piece", "waterFloor"},
           {"left", number(p.box.left)},
           {"top", number(p.box.top)},
           {"w", number(p.box.w)},
           {"h", number(p.box.h)}};
      break;
    case Kind::CrumblingRock:
      o = {{"piece", "crumblingRock"}, {"x", number(p.picture.cx)}, {"y", number(p.picture.cy)}};
      if (p.crumbleMs != kCrumbleMs) o["ms"] = number(p.crumbleMs);
      break;
    case Kind::Saw:
      // The rest of a saw is the saw's own: only its place and its path are the level's.
      o = {{"piece", "saw"}, {"x", number(p.picture.cx)}, {"y", number(p.picture.cy)}};
      if (p.orbit) o["orbit"] = orbit(*p.orbit);
      break;
    case Kind::Fish:
      o = {{"piece", "fish"}, {"x", number(p.picture.cx)}, {"y", number(p.picture.cy)}};
      break;
    case Kind::WaterBall:
      o = {{"piece", "waterBall"}, {"x", number(p.at.x)}, {"y", number(p.at.y)}};
      break;
    case Kind::ColourPad: {
      ordered cycle = ordered::array();
      for (const PadColour& c : p.pad.cycle)
        cycle.push_back({{"colour", colourName(c.image)},
                         {"vx", number(c.throwing.x)},
                         {"vy", number(c.throwing.y)}});
      o = {{"piece", "colourPad"},
           {"x", number(p.pad.cx)},
           {"y", number(p.pad.cy)},
           {"cycle", std::move(cycle)}};
      break;
    }
    // Rocks, goal, start block and hero carry no position here, as writeLevelFile puts those at
    // the top of the file. The entry only marks where in the drawing order they come.
    case Kind::Rocks:
      o = {{"piece", "rocks"}};
      break;
    case Kind::Goal:
      o = {{"piece", "goal"}};
      break;
    case Kind::StartBlock:
      o = {{"piece", "startBlock"}};
      break;
    case Kind::Hero:
      o = {{"piece", "hero"}};
      break;
    case Kind::Controls:
      o = {{"piece", "controls"}};
      break;
    case Kind::Camera:
      o = {{"piece", "camera"}};
      break;
  }
  if (p.layer != 0) o["layer"] = p.layer;
  return o;
}

// Debris is tested first, so an ending with debris is "crush" whatever its crushSound says.
const char* deathName(const Ending& e) {
  if (e.debris) return "crush";
  return e.crushSound ? "plain" : "silent";
}

ordered deadly(const DeadlyContact& d) {
  ordered o{{"tag", d.tag}};
  // "crush" is the death left unnamed in the file. Going through std::string compares the
  // characters and not the pointers.
  if (const char* death = deathName(d.death); std::string(death) != "crush") o["death"] = death;
  if (d.death.registry == Registry::Clear) o["tweens"] = "clear";
  if (d.death.registry == Registry::Freeze) o["tweens"] = "freeze";
  return o;
}

ordered sky(const Backdrop& b) {
  const Backdrop plain;
  ordered o = ordered::object();
  const eng::Color& c = b.sky;
  // The colour is written whole as soon as one channel differs, with alpha as a fourth number only
  // when it is not 255.
  if (c.r != plain.sky.r || c.g != plain.sky.g || c.b != plain.sky.b || c.a != plain.sky.a) {
    o["color"] = {c.r, c.g, c.b};
    if (c.a != 255) o["color"].push_back(c.a);
  }
  if (b.skyBox.left != plain.skyBox.left) o["left"] = number(b.skyBox.left);
  if (b.skyBox.top != plain.skyBox.top) o["top"] = number(b.skyBox.top);
  if (b.skyBox.w != plain.skyBox.w) o["w"] = number(b.skyBox.w);
  if (b.skyBox.h != plain.skyBox.h) o["h"] = number(b.skyBox.h);
  return o;
}

ordered cloud(const Cloud& c) {
  // Only the size, alpha and radius of this cloud are compared. Its zeros merely fill left and
  // top, which are written for each cloud.
  const Cloud plain{0, 0};
  ordered o{{"left", number(c.left)}, {"top", number(c.top)}};
  if (c.alpha != plain.alpha) o["alpha"] = c.alpha;
  if (c.w != plain.w) o["w"] = number(c.w);
  if (c.h != plain.h) o["h"] = number(c.h);
  if (c.radius != plain.radius) o["radius"] = number(c.radius);
  return o;
}

ordered camera(const CameraPlan& c) {
  ordered o = ordered::object();
  const CameraPlan plain;
  if (c.parallax != plain.parallax) {
    // Trailing layers at the default ratio need not be listed.
    std::size_t n = c.parallax.size();
    while (n > 0 && c.parallax[n - 1] == 1) --n;
    // Ratios of 1, 0.5 and then six of 1 give [1,0.5]: a 1 before the last differing layer has to
    // stay, since a ratio's place in the list is its layer. The list is never empty, as at least
    // one ratio differs here.
    ordered list = ordered::array();
    for (std::size_t i = 0; i < n; ++i) list.push_back(number(c.parallax[i]));
    o["parallax"] = std::move(list);
  }
  if (c.bounds) {
    const auto& b = *c.bounds;
    o["bounds"] = {{"xMin", number(b[0])},
                   {"xMax", number(b[1])},
                   {"yMin", number(b[2])},
                   {"yMax", number(b[3])}};
  }
  if (c.damping != plain.damping) o["damping"] = number(c.damping);
  return o;
}

}  // namespace

std::string writeLevelFile(const LevelPlan& plan) {
  const LevelSettings& s = plan.settings;
  const LevelSettings plain;
  ordered top{{"version", 1}};
  if (s.backdrop) {
    if (ordered o = sky(*s.backdrop); !o.empty()) top["sky"] = std::move(o);
    if (!s.backdrop->clouds.empty()) {
      ordered list = ordered::array();
      for (const Cloud& c : s.backdrop->clouds) list.push_back(cloud(c));
      top["clouds"] = std::move(list);
    }
  }
  top["hero"] = point(s.heroStart);
  // A level without a start block needs an explicit null, because a missing field stands for the
  // block at its default place. The comparison relies on default settings having a start block.
  if (!s.startBlock)
    top["startBlock"] = nullptr;
  else if (s.startBlock->x != plain.startBlock->x || s.startBlock->y != plain.startBlock->y)
    top["startBlock"] = point(*s.startBlock);
  if (s.goalFlag) top["goal"] = point(*s.goalFlag);
  if (!s.rocks.empty()) {
    ordered list = ordered::array();
    for (eng::Vec2 r : s.rocks) list.push_back(point(r));
    top["rocks"] = std::move(list);
  }
  if (!s.deadly.empty()) {
    ordered list = ordered::array();
    for (const DeadlyContact& d : s.deadly) list.push_back(deadly(d));
    top["deadly"] = std::move(list);
  }
  if (plan.camera) top["camera"] = camera(*plan.camera);

  // The pieces one a line, the rest as nlohmann lays it out.
  std::string text = "{\n";
  // Each entry can end in a comma because "pieces" is written after them in every case. The keys
  // are the plain literals set above, so they are quoted without escaping.
  for (const auto& [key, value] : top.items()) text += "  \"" + key + "\": " + value.dump() + ",\n";
  text += "  \"pieces\": [";
  for (std::size_t i = 0; i < plan.pieces.size(); ++i)
    text += (i == 0 ? "\n    " : ",\n    ") + piece(plan.pieces[i]).dump();
  // With no pieces the bracket closes on the same line, giving "pieces": [].
  text += plan.pieces.empty() ? "]\n}\n" : "\n  ]\n}\n";
  return text;
}

}  // namespace lumidor
