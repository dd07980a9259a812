/*
 * Turns a level file's text into a LevelPlan, or reports the first thing wrong with it.
 * loadLevelFile reads the bytes and supplies the check that a picture exists; parseLevelFile
 * limits size and depth, parses the JSON and hands its root to readPlan. The readers walk the
 * document through Field, which pairs a value with its path and throws Refused on a mismatch;
 * parseLevelFile catches that and fills the caller's error. After the pieces are read, readPlan
 * checks the rules that span several of them and adds the deaths the file left out.
 */
#include "game/levelFiles/levelFile.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "engine/system/SafeFile.h"
#include "game/mundo01/hazardPieces.h"
#include "game/mundo01/tags.h"

namespace lumidor {

namespace {

using nlohmann::json;

// Every tag a level routes contacts by; a file naming another is refused, as a misspelt tag
// would silently make a hazard harmless.
constexpr const char* kKnownTags[] = {tags::kGoal,        tags::kStartBlock,
                                      tags::kRock,        tags::kKey,
                                      tags::kSpikedWheel, tags::kSpike1,
                                      tags::kSpike2,      tags::kSpike,
                                      tags::kSpring,      tags::kBlockSpring,
                                      tags::kInertGround, tags::kFire,
                                      tags::kWater,       tags::kLava,
                                      tags::kFish,        tags::kGate,
                                      tags::kBigStone,    tags::kBottomLine,
                                      tags::kEnemy,       tags::kPad1,
                                      tags::kPad2,        tags::kInvisibleBlock3,
                                      tags::kMiniFloor,   tags::kEnabledSensor,
                                      tags::kWaterBall,   tags::kLineSensor1};

// Places stay near the screen, sizes within a wide world, so no value can overflow a body.
constexpr double kMaxPlace = 10000;
// Also bounds an orbit's rx and ry, a fireball's leap and a spike's reach.
constexpr double kMaxSize = 5000;
// A pad's throw, points a second: a few screens a second at most.
constexpr double kMaxThrow = 2000;
constexpr std::size_t kMaxListed = 200;  // clouds, rocks, deadly tags

// Thrown by Field and caught in parseLevelFile alone. A type of its own keeps a refusal, which
// names its field, apart from the JSON library's exceptions.
struct Refused {
  LevelFileError error;
};

/// A JSON value and where it sits in the file, for the error line.
class Field {
 public:
  Field(const json& value, std::string path) : value_(value), path_(std::move(path)) {}

  // Being noreturn, it lets oneOf and tagOf end in a refusal without a return after it.
  [[noreturn]] void refuse(const std::string& why) const { throw Refused{{path_, why}}; }

  const json& value() const { return value_; }
  // False for a value that is not an object, without throwing. A key whose value is null counts as
  // present, which body and startBlock rely on.
  bool has(const char* key) const { return value_.contains(key); }
  bool isNull() const { return value_.is_null(); }
  // The path grows with each step: "x" inside the fourth piece becomes "pieces[3].x", while a
  // field of the root has no leading dot. A missing key is refused under its own path, and the
  // test must come first because a const JSON object may not be indexed by a key it lacks.
  Field operator[](const char* key) const {
    std::string path = path_.empty() ? key : path_ + "." + key;
    if (!value_.is_object() || !value_.contains(key)) throw Refused{{std::move(path), "missing"}};
    return {value_[key], std::move(path)};
  }
  // Does not check the index: call list() first, which proves the value is an array and gives the
  // bound.
  Field operator[](std::size_t i) const {
    return {value_[i], path_ + "[" + std::to_string(i) + "]"};
  }

  // Refuses any key outside the allowed ones, so a misspelt optional field is reported instead of
  // quietly taking its default. A field added to a reader must be added to its list here as well.
  void object(std::initializer_list<const char*> allowed) const {
    if (!value_.is_object()) refuse("not an object");
    for (const auto& [key, v] : value_.items()) {
      bool known = false;
      for (const char* a : allowed) known = known || key == a;
      if (!known) Field(v, path_.empty() ? key : path_ + "." + key).refuse("no such field");
    }
  }
  // Returns the number of entries, at most `most`. An empty list passes; chain refuses one itself.
  std::size_t list(std::size_t most) const {
    if (!value_.is_array()) refuse("not a list");
    if (value_.size() > most) refuse("more than " + std::to_string(most) + " entries");
    return value_.size();
  }
  // Both ends belong to the range: with 0 to 10, the value 10 passes and 10.5 is refused.
  double number(double low, double high) const {
    if (!value_.is_number()) refuse("not a number");
    const double d = value_.get<double>();
    if (!std::isfinite(d) || d < low || d > high)
      refuse("out of range (" + trim(low) + " to " + trim(high) + ")");
    return d;
  }
  float place() const { return static_cast<float>(number(-kMaxPlace, kMaxPlace)); }
  // Zero is a valid size; body asks for more than that for its radius.
  float size() const { return static_cast<float>(number(0, kMaxSize)); }
  bool flag() const {
    if (!value_.is_boolean()) refuse("not true or false");
    return value_.get<bool>();
  }
  std::string text() const {
    if (!value_.is_string()) refuse("not a text");
    return value_.get<std::string>();
  }
  std::string oneOf(std::initializer_list<const char*> words) const {
    std::string s = text();
    for (const char* w : words)
      if (s == w) return s;
    refuse("no such choice " + eng::files::quoted(s));
  }

  // Optional fields: the default when absent.
  float place(const char* key, float otherwise) const {
    // The default applies only to an absent key and is not checked against the range. A null is
    // present, so it is refused as not a number.
    return has(key) ? (*this)[key].place() : otherwise;
  }
  float size(const char* key, float otherwise) const {
    return has(key) ? (*this)[key].size() : otherwise;
  }
  double number(const char* key, double low, double high, double otherwise) const {
    return has(key) ? (*this)[key].number(low, high) : otherwise;
  }

 private:
  // Shortens the six decimals of to_string for the error line: 0.010000 becomes 0.01, and
  // 10000.000000 becomes "10000." and then 10000. The point stops the erasing, so the zeros of a
  // whole number stay.
  static std::string trim(double d) {
    std::string s = std::to_string(d);
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s;
  }
  // Refers into the parsed document, which parseLevelFile keeps alive until readPlan has returned.
  // A Field must not be kept longer.
  const json& value_;
  std::string path_;
};

eng::Vec2 point(const Field& f) {
  f.object({"x", "y"});
  return {f["x"].place(), f["y"].place()};
}

std::string tagOf(const Field& f) {
  const std::string tag = f.text();
  for (const char* known : kKnownTags)
    if (tag == known) return tag;
  f.refuse("no such tag " + eng::files::quoted(tag));
}

// Three values leave the last at 255: [10, 20, 30] gives 10, 20, 30, 255. More than four are
// refused by list(), and a fraction is cut, so 12.7 becomes 12.
eng::Color colour(const Field& f) {
  const std::size_t n = f.list(4);
  if (n < 3) f.refuse("not 3 or 4 values of 0 to 255");
  std::uint8_t c[4] = {0, 0, 0, 255};
  for (std::size_t i = 0; i < n; ++i) c[i] = static_cast<std::uint8_t>(f[i].number(0, 255));
  return {c[0], c[1], c[2], c[3]};
}

// Each absent field keeps the value a fresh BodyDef has, so an empty object is a valid body.
eng::BodyDef body(const Field& f) {
  f.object({"type", "density", "friction", "bounce", "radius", "fixedRotation", "sensor"});
  eng::BodyDef def;
  if (f.has("type"))
    def.type = f["type"].oneOf({"static", "dynamic"}) == "static" ? eng::BodyType::Static
                                                                  : eng::BodyType::Dynamic;
  def.density = static_cast<float>(f.number("density", 0, 1000, def.density));
  def.friction = static_cast<float>(f.number("friction", 0, 100, def.friction));
  def.bounce = static_cast<float>(f.number("bounce", 0, 100, def.bounce));
  if (f.has("radius")) {
    def.radius = f["radius"].size();
    // size() lets 0 through, so the radius needs this second test.
    if (*def.radius <= 0) f["radius"].refuse("out of range (above 0)");
  }
  if (f.has("fixedRotation")) def.fixedRotation = f["fixedRotation"].flag();
  if (f.has("sensor")) def.isSensor = f["sensor"].flag();
  return def;
}

// Only x and y are required. kx and ky default to 1, the rest to 0, and rx and ry may be negative,
// unlike a size().
Orbit orbit(const Field& f) {
  f.object({"x", "y", "rx", "ry", "kx", "ky", "px", "py", "spin"});
  Orbit o{.cx = f["x"].place(), .cy = f["y"].place()};
  o.rx = static_cast<float>(f.number("rx", -kMaxSize, kMaxSize, 0));
  o.ry = static_cast<float>(f.number("ry", -kMaxSize, kMaxSize, 0));
  o.kx = f.number("kx", -1000, 1000, 1);
  o.ky = f.number("ky", -1000, 1000, 1);
  o.px = f.number("px", -1000, 1000, 0);
  o.py = f.number("py", -1000, 1000, 0);
  o.spin = static_cast<float>(f.number("spin", -360, 360, 0));
  return o;
}

// A link sets just the values its entry names; x, y, rotation and alpha otherwise stay unset in
// TweenLink. An empty list is refused, since a picture without a chain simply leaves the field
// out.
std::vector<TweenLink> chain(const Field& f) {
  const std::size_t n = f.list(kMaxChainLinks);
  if (n == 0) f.refuse("empty");
  std::vector<TweenLink> links;
  for (std::size_t i = 0; i < n; ++i) {
    const Field l = f[i];
    l.object({"time", "x", "y", "rotation", "alpha", "delay"});
    // The lower bound of 1 rules out a link that takes no time; a delay may be 0.
    TweenLink link{.time = l["time"].number(1, 600000)};
    if (l.has("x")) link.x = l["x"].place();
    if (l.has("y")) link.y = l["y"].place();
    if (l.has("rotation")) link.rotation = static_cast<float>(l["rotation"].number(-36000, 36000));
    if (l.has("alpha")) link.alpha = static_cast<float>(l["alpha"].number(0, 1));
    link.delay = l.number("delay", 0, 600000, 0);
    links.push_back(link);
  }
  return links;
}

std::string pictureFile(const Field& f, const PictureCheck& exists) {
  // "img/" and ".png" make 8 characters together, so more than 8 demands a name between them:
  // "img/a.png" has 9 and passes, "img/.png" has 8 and does not.
  const std::string file = f.text();
  // Only the game's own pictures: no way out of img/, and nothing but a PNG.
  const bool shaped = file.size() > 8 && file.starts_with("img/") && file.ends_with(".png") &&
                      file.find("..") == std::string::npos && file.find('\\') == std::string::npos;
  // The shape is tested first, so `exists` is never asked about a name that could lead out of
  // img/.
  if (!shaped || !exists(file)) f.refuse("no such picture " + eng::files::quoted(file));
  return file;
}

// Each branch first lists the fields its kind may have, then fills the part of PlanPiece that
// FileLevel::build reads for that kind; the layer is read once for all at the end. Where a helper
// such as saw or fish supplies the picture, its file and tag are copied into the piece's own
// strings, because build takes the pointers from there.
PlanPiece readPiece(const Field& f, const PictureCheck& exists) {
  // These two tests give clearer words than f["piece"] would: the error sits at the piece itself,
  // and a value that is not an object is not reported as lacking a field.
  if (!f.value().is_object()) f.refuse("not an object");
  if (!f.has("piece")) f.refuse("no \"piece\"");
  const std::string kind =
      f["piece"].oneOf({"picture", "box", "key", "rocks", "goal", "startBlock", "hero", "controls",
                        "camera", "spike", "spring", "saw", "crumblingRock", "fireball",
                        "waterFloor", "fish", "waterBall", "colourPad"});
  PlanPiece p;
  if (kind == "spike") {
    f.object({"piece", "x", "y", "tag", "bob", "layer"});
    p.kind = PlanPiece::Kind::Spike;
    p.tag = f.has("tag") ? tagOf(f["tag"]) : tags::kSpike1;
    p.spike.at = {f["x"].place(), f["y"].place()};
    if (f.has("bob")) {
      // A bob must give its y, while k falls back to 1 and reach to 50. Without "bob" the spike's
      // own stays untouched.
      const Field b = f["bob"];
      b.object({"y", "k", "reach"});
      p.spike.bob = SpikeBob{b["y"].place(), b.number("k", -1000, 1000, 1),
                             static_cast<float>(b.number("reach", -kMaxSize, kMaxSize, 50))};
    }
  } else if (kind == "spring") {
    f.object({"piece", "x", "y", "bounce", "layer"});
    // Sets no kind, so a spring keeps the one a new PlanPiece starts with.
    p.picture = spring(f["x"].place(), f["y"].place(),
                       static_cast<float>(f.number("bounce", 0, 100, kSpringBounce)));
    p.file = p.picture.file;
    p.tag = p.picture.tag;
  } else if (kind == "saw") {
    f.object({"piece", "x", "y", "orbit", "layer"});
    p.kind = PlanPiece::Kind::Saw;
    p.picture = saw(f["x"].place(), f["y"].place());
    p.file = p.picture.file;
    p.tag = p.picture.tag;
    if (f.has("orbit")) p.orbit = orbit(f["orbit"]);
  } else if (kind == "crumblingRock") {
    f.object({"piece", "x", "y", "ms", "layer"});
    p.kind = PlanPiece::Kind::CrumblingRock;
    p.picture = crumblingRock(f["x"].place(), f["y"].place());
    p.file = p.picture.file;
    p.tag = p.picture.tag;
    p.crumbleMs = f.number("ms", 1, 600000, kCrumbleMs);
  } else if (kind == "fireball") {
    f.object({"piece", "x", "y", "leap", "stroke", "fromWater", "layer"});
    p.kind = PlanPiece::Kind::Fireball;
    // The file gives the leap as a distance of 0 or more and it is stored negated: the default 350
    // becomes -350.
    p.fireball = {f["x"].place(), f["y"].place(),
                  -static_cast<float>(f.number("leap", 0, kMaxSize, 350)),
                  static_cast<float>(f.number("stroke", 0, 10, 2))};
    if (f.has("fromWater")) p.fromWater = f["fromWater"].flag();
  } else if (kind == "waterFloor") {
    f.object({"piece", "left", "top", "w", "h", "layer"});
    p.kind = PlanPiece::Kind::WaterFloor;
    p.box = waterFloor(f["left"].place(), f["top"].place(), f["w"].size(), f["h"].size());
    p.tag = p.box.tag;
  } else if (kind == "fish") {
    f.object({"piece", "x", "y", "layer"});
    p.kind = PlanPiece::Kind::Fish;
    p.picture = fish(f["x"].place(), f["y"].place());
    p.file = p.picture.file;
    p.tag = p.picture.tag;
  } else if (kind == "waterBall") {
    f.object({"piece", "x", "y", "layer"});
    p.kind = PlanPiece::Kind::WaterBall;
    p.at = {f["x"].place(), f["y"].place()};
  } else if (kind == "colourPad") {
    f.object({"piece", "x", "y", "cycle", "layer"});
    p.kind = PlanPiece::Kind::ColourPad;
    p.pad = {tags::kPad1, f["x"].place(), f["y"].place(), {}};
    const Field cycle = f["cycle"];
    // list() refuses too many colours and the comparison too few, so the loop below fills every
    // entry of the cycle. The same colour may come up more than once.
    if (cycle.list(std::size(p.pad.cycle)) != std::size(p.pad.cycle))
      cycle.refuse("not " + std::to_string(std::size(p.pad.cycle)) + " colours");
    for (std::size_t i = 0; i < std::size(p.pad.cycle); ++i) {
      const Field c = cycle[i];
      c.object({"colour", "vx", "vy"});
      const std::string colour = c["colour"].oneOf({"red", "green", "blue"});
      p.pad.cycle[i] = {colour == "red"     ? kPadRed
                        : colour == "green" ? kPadGreen
                                            : kPadBlue,
                        {static_cast<float>(c["vx"].number(-kMaxThrow, kMaxThrow)),
                         static_cast<float>(c["vy"].number(-kMaxThrow, kMaxThrow))}};
    }
  } else if (kind == "picture") {
    f.object({"piece", "file", "w", "h", "x", "y", "tag", "body", "scale", "rotation", "orbit",
              "chain", "gate", "layer"});
    p.kind = PlanPiece::Kind::Picture;
    p.file = pictureFile(f["file"], exists);
    if (f.has("tag")) p.tag = tagOf(f["tag"]);
    // The file pointer stays null here: one into p.file could dangle once the piece is moved or
    // copied, so FileLevel::build sets it on its own copy.
    p.picture = Picture{nullptr, f["w"].size(), f["h"].size(), f["x"].place(), f["y"].place()};
    if (f.has("body")) p.picture.body = body(f["body"]);
    // The lower bound keeps a picture from being scaled to nothing.
    p.picture.scale = static_cast<float>(f.number("scale", 0.01, 100, 1));
    p.picture.rotation = static_cast<float>(f.number("rotation", -360, 360, 0));
    if (f.has("orbit")) p.orbit = orbit(f["orbit"]);
    if (f.has("chain")) p.chain = chain(f["chain"]);
    if (f.has("gate")) p.gate = f["gate"].flag();
  } else if (kind == "box") {
    f.object({"piece", "left", "top", "w", "h", "tag", "body", "radius", "layer"});
    p.kind = PlanPiece::Kind::Box;
    if (f.has("tag")) p.tag = tagOf(f["tag"]);
    p.box = Box{f["left"].place(), f["top"].place(), f["w"].size(), f["h"].size()};
    // Three cases: no "body" keeps the one Box starts with, null makes a box without a body, and
    // an object describes one. A picture has no null form; there null is refused as not an object.
    if (f.has("body"))
      p.box.body = f["body"].isNull() ? std::nullopt : std::optional(body(f["body"]));
    p.box.radius = f.size("radius", 0);
  } else if (kind == "key") {
    f.object({"piece", "x", "y", "layer"});
    p.kind = PlanPiece::Kind::Key;
    p.at = {f["x"].place(), f["y"].place()};
  } else if (kind == "controls" || kind == "camera") {
    // Both stay where the screen is.
    f.object({"piece"});
    p.kind = kind == "controls" ? PlanPiece::Kind::Controls : PlanPiece::Kind::Camera;
  } else {
    // These pieces carry no position. It comes from the level's own "rocks", "goal", "startBlock"
    // and "hero" fields; the piece only says when in the order, and in which layer, they are
    // built.
    f.object({"piece", "layer"});
    // Whatever reaches the end of this choice is a hero, so a new word in the oneOf list above
    // needs a branch of its own.
    p.kind = kind == "rocks"        ? PlanPiece::Kind::Rocks
             : kind == "goal"       ? PlanPiece::Kind::Goal
             : kind == "startBlock" ? PlanPiece::Kind::StartBlock
                                    : PlanPiece::Kind::Hero;
  }
  if (f.has("layer")) {
    const double n = f["layer"].number(1, kCameraLayers);
    // The cast below would cut 2.5 to layer 2 without a word.
    if (n != std::floor(n)) f["layer"].refuse("not a whole number");
    p.layer = static_cast<int>(n);
  }
  return p;
}

Ending death(const Field& f) {
  // "tag" is read by readPlan, but it has to be allowed here or every entry would be refused.
  f.object({"tag", "death", "tweens"});
  // An entry with only a tag crushes. "tweens" then alters whichever death was chosen, and "keep"
  // leaves it as it is.
  Ending e = kCrushDeath;
  if (f.has("death")) {
    const std::string d = f["death"].oneOf({"crush", "plain", "silent"});
    e = d == "crush" ? kCrushDeath : d == "plain" ? kPlainDeath : kSilentPlainDeath;
  }
  if (f.has("tweens")) {
    const std::string t = f["tweens"].oneOf({"keep", "clear", "freeze"});
    if (t == "clear") e = cleared(e);
    if (t == "freeze") e = frozen(e);
  }
  return e;
}

CameraPlan camera(const Field& f) {
  f.object({"parallax", "bounds", "damping"});
  CameraPlan c;
  if (f.has("parallax")) {
    const Field ratios = f["parallax"];
    // The list may be shorter than the number of layers: with two ratios, layers 1 and 2 take them
    // and the others keep CameraPlan's defaults.
    for (std::size_t i = 0, n = ratios.list(kCameraLayers); i < n; ++i)
      c.parallax[i] = static_cast<float>(ratios[i].number(0, 10));
  }
  if (f.has("bounds")) {
    const Field b = f["bounds"];
    b.object({"xMin", "xMax", "yMin", "yMax"});
    // All four are required, in the order FileLevel::placeCamera passes them to setBounds.
    c.bounds = std::array<float, 4>{b["xMin"].place(), b["xMax"].place(), b["yMin"].place(),
                                    b["yMax"].place()};
  }
  c.damping = static_cast<float>(f.number("damping", 1, 100, c.damping));
  return c;
}

// Reads the whole document in a fixed order and stops at the first refusal, so an error names one
// field. Only "version", "hero" and "pieces" are required. The checks after the pieces need the
// full list and the "deadly" entries, so they stay last.
LevelPlan readPlan(const Field& top, const PictureCheck& exists) {
  top.object({"version", "sky", "clouds", "hero", "startBlock", "goal", "rocks", "deadly", "camera",
              "pieces"});
  if (!top.has("version")) top.refuse("no \"version\"");
  if (top["version"].number(1, 1) != 1) top["version"].refuse("not 1");
  LevelPlan plan;
  LevelSettings& s = plan.settings;
  // A file earns nothing by itself: both stay empty until FileLevel's `placed` fills them from the
  // LevelPlace.
  s.points.reset();
  s.progressCell.reset();
  // The backdrop must exist before the sky and the clouds are written through it, and a file with
  // neither gets the default one.
  s.backdrop = Backdrop{};
  if (top.has("sky")) {
    const Field sky = top["sky"];
    sky.object({"color", "left", "top", "w", "h"});
    if (sky.has("color")) s.backdrop->sky = colour(sky["color"]);
    SkyBox& box = s.backdrop->skyBox;
    // The old values are read before the box is assigned, so each absent field keeps its default
    // on its own.
    box = {sky.place("left", box.left), sky.place("top", box.top), sky.size("w", box.w),
           sky.size("h", box.h)};
  }
  if (top.has("clouds")) {
    const Field clouds = top["clouds"];
    for (std::size_t i = 0, n = clouds.list(kMaxListed); i < n; ++i) {
      const Field c = clouds[i];
      c.object({"left", "top", "alpha", "w", "h", "radius"});
      Cloud cloud{c["left"].place(), c["top"].place()};
      cloud.alpha = static_cast<std::uint8_t>(c.number("alpha", 0, 255, 255));
      cloud.w = c.size("w", cloud.w);
      cloud.h = c.size("h", cloud.h);
      cloud.radius = c.size("radius", cloud.radius);
      s.backdrop->clouds.push_back(cloud);
    }
  }
  s.heroStart = point(top["hero"]);
  // Absent keeps the place LevelSettings starts with, null takes the block away, and a point moves
  // it.
  if (top.has("startBlock")) {
    if (top["startBlock"].isNull())
      s.startBlock.reset();
    else
      s.startBlock = point(top["startBlock"]);
  }
  if (top.has("goal")) s.goalFlag = point(top["goal"]);
  if (top.has("rocks")) {
    const Field rocks = top["rocks"];
    for (std::size_t i = 0, n = rocks.list(kMaxListed); i < n; ++i)
      s.rocks.push_back(point(rocks[i]));
  }
  if (top.has("deadly")) {
    const Field deadly = top["deadly"];
    for (std::size_t i = 0, n = deadly.list(kMaxListed); i < n; ++i)
      s.deadly.push_back({tagOf(deadly[i]["tag"]), death(deadly[i])});
  }
  if (top.has("camera")) plan.camera = camera(top["camera"]);
  const Field pieces = top["pieces"];
  for (std::size_t i = 0, n = pieces.list(kMaxPieces); i < n; ++i)
    plan.pieces.push_back(readPiece(pieces[i], exists));
  // The skeleton builds one hero and one set of controls; a level without its goal cannot be won.
  auto count = [&](PlanPiece::Kind kind) {
    std::size_t n = 0;
    for (const PlanPiece& p : plan.pieces) n += p.kind == kind;
    return n;
  };
  if (count(PlanPiece::Kind::Hero) != 1) pieces.refuse("not exactly one \"hero\"");
  if (count(PlanPiece::Kind::Goal) != 1) pieces.refuse("not exactly one \"goal\"");
  if (count(PlanPiece::Kind::Controls) > 1) pieces.refuse("more than one \"controls\"");
  // The "camera" field and the "camera" piece go together: one of each, or neither.
  if (count(PlanPiece::Kind::Camera) != (plan.camera ? 1 : 0))
    pieces.refuse(plan.camera ? "not exactly one \"camera\"" : "a \"camera\" with no camera");
  // A piece in a layer comes after the view that holds the layers.
  bool viewPlaced = false;
  // With a hero in layer 2 listed before the camera, the error points at that hero's "layer";
  // listed after it, the hero passes. The index fits both lists, since each JSON entry gave
  // exactly one piece.
  for (std::size_t i = 0; i < plan.pieces.size(); ++i) {
    viewPlaced = viewPlaced || plan.pieces[i].kind == PlanPiece::Kind::Camera;
    if (plan.pieces[i].layer != 0 && !viewPlaced)
      pieces[i]["layer"].refuse("before the \"camera\" piece, or no camera");
  }
  // A saw runs with its loop playing and kills as the spiked wheels do, crushing the hero
  // unless the file's "deadly" says otherwise.
  if (count(PlanPiece::Kind::Saw) > 0) {
    s.sawLoop = true;
    if (std::none_of(s.deadly.begin(), s.deadly.end(),
                     [](const DeadlyContact& d) { return d.tag == tags::kSpikedWheel; }))
      s.deadly.push_back({tags::kSpikedWheel, kCrushDeath});
  }
  // Fireballs burn as level 6's do, fish and water balls kill as level 11's, unless the file's
  // "deadly" says otherwise.
  const auto killsBy = [&](PlanPiece::Kind kind, const char* tag, Ending death) {
    // Adds a death only if the plan has such a piece and the file does not list its tag: a level
    // with fish that lists only lava gets the fish entry as well, while one that lists fish keeps
    // its own choice.
    if (count(kind) > 0 && std::none_of(s.deadly.begin(), s.deadly.end(),
                                        [tag](const DeadlyContact& d) { return d.tag == tag; }))
      s.deadly.push_back({tag, death});
  };
  killsBy(PlanPiece::Kind::Fireball, tags::kFire, kPlainDeath);
  killsBy(PlanPiece::Kind::Fish, tags::kFish, kSilentPlainDeath);
  killsBy(PlanPiece::Kind::WaterBall, tags::kWaterBall, kSilentPlainDeath);
  // With null there is no place left to build the block at.
  if (count(PlanPiece::Kind::StartBlock) > 0 && !s.startBlock)
    pieces.refuse("a \"startBlock\" with \"startBlock\": null");
  return plan;
}

}  // namespace

// Returns the plan, or nothing with `error` filled; on success `error` is left alone. Size and
// depth are judged on the raw text, before any tree is built from it.
std::optional<LevelPlan> parseLevelFile(std::string_view text, const PictureCheck& exists,
                                        LevelFileError& error) {
  if (text.size() > kLevelFileLimit) {
    error = {"", "larger than " + std::to_string(kLevelFileLimit) + " bytes"};
    return std::nullopt;
  }
  if (!eng::files::jsonDepthWithin(text, kLevelFileDepth)) {
    error = {"", "nested too deeply"};
    return std::nullopt;
  }
  // With exceptions turned off, bad text comes back as a discarded value, tested next.
  const json parsed = json::parse(text, nullptr, false);
  if (parsed.is_discarded()) {
    error = {"", text.empty() ? "empty" : "not valid JSON"};
    return std::nullopt;
  }
  // `parsed` lives outside the try block, so the Fields made in readPlan stay valid throughout. An
  // error of the JSON library that Field did not foresee ends as a general refusal instead of
  // reaching the caller.
  try {
    return readPlan(Field(parsed, ""), exists);
  } catch (const Refused& r) {
    error = r.error;
  } catch (const json::exception&) {
    error = {"", "not a level file"};
  }
  return std::nullopt;
}

// Gives the quoted file name, then the field if there is one, then the reason, as in "pieces[3].x:
// missing" after the name. Faults of the whole file have an empty field, which is left out with
// its colon.
std::string describe(const std::string& fileName, const LevelFileError& error) {
  std::string line = eng::files::quoted(fileName, 200) + ": ";
  if (!error.field.empty()) line += error.field + ": ";
  return line + error.why;
}

}  // namespace lumidor

namespace lumidor {

// On success `line` is untouched and `bytes`, if given, receives the very text that was parsed, so
// the caller needs no second read. On failure `line` is set and `bytes` is untouched.
std::optional<LevelPlan> loadLevelFile(const std::filesystem::path& file,
                                       const std::filesystem::path& assetDir, std::string& line,
                                       std::string* bytes) {
  using eng::files::ReadStatus;
  const eng::files::ReadResult read = eng::files::readRegular(file, kLevelFileLimit);
  LevelFileError error;
  if (read.status == ReadStatus::Read) {
    // Picture names begin with "img/", so assetDir is the folder that holds img. The error code
    // makes a path that cannot be examined count as absent instead of throwing.
    const PictureCheck exists = [&assetDir](std::string_view picture) {
      std::error_code ec;
      return std::filesystem::is_regular_file(assetDir / picture, ec);
    };
    if (auto plan = parseLevelFile(read.text, exists, error)) {
      if (bytes) *bytes = read.text;
      return plan;
    }
  } else {
    // The field stays empty, as the fault lies with the file and not with a value in it.
    error.why = read.status == ReadStatus::Missing ? "no such file" : read.why;
  }
  line = describe(file.string(), error);
  return std::nullopt;
}

}  // namespace lumidor
