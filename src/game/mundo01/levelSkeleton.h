#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/App.h"
#include "engine/display/Image.h"
#include "engine/display/Shapes.h"
#include "engine/scene/Scene.h"
#include "engine/time/Tweens.h"
#include "game/desktop/timeAttack/TimerPlate.h"
#include "game/mundo01/levelPieces.h"
#include "game/mundo01/tags.h"

namespace lumidor {

class Game;
struct SceneRecord;

/// How a level starts its music.
enum class ThemeStart {
  Standard,   ///< stopThemeMenu, then playTheme
  FlagAware,  ///< stopThemeMenu, then stopTheme while Sound's flagPauseAll is set, else playTheme
  Restart,    ///< stopThemeMenu, stopTheme, then playTheme: a fresh copy replaces the running one
  Silent,     ///< no theme call: whatever plays goes on
};

enum class ControlsVariant {
  OwnButtons,             ///< the level draws its own three arrow buttons
  SharedSet,              ///< Controle's set; jump on its up button
  SharedSetWithJumpZone,  ///< Controle's set; jump on its nearly invisible zone
};

/// What an ending does to the transition registry.
enum class Registry { Keep, Clear, Freeze };

/// How a run of a level ends, told by its steps. Every ending (the goal, the fall, a deadly
/// contact, the retry key) is one of these, run by LevelSkeleton::end in this order:
/// the win's unlock and score, the crush sound, the hero's 100 ms fade (the rest waits for
/// it), the timer stash, the registry, the saw loop, the hero hidden, the sub-level's extra
/// goal step, the marking, the debris, and then where the level goes.
struct Ending {
  enum class Outcome {
    Win,     ///< unlock, score, the win marking; the result screen at once
    Defeat,  ///< the defeat marking; Wall's defeat: physics stops, the result screen 500 ms later
    Retry,   ///< the defeat marking; the level again at once (the retry key)
  };
  Outcome outcome = Outcome::Defeat;
  bool crushSound = false;             ///< playCrush
  bool fade = false;                   ///< the hero fades out first
  bool cancelStash = false;            ///< the timer stash (and the run clock) stopped
  Registry registry = Registry::Keep;  ///< the level's tweens cleared or frozen
  bool stopGear = false;               ///< the saw loop stopped
  bool hideHero = false;
  bool debris = false;  ///< Alert's burst of rectangles
};
/// The goal: the clock stops, the saw with it.
inline constexpr Ending kGoal{
    .outcome = Ending::Outcome::Win, .cancelStash = true, .stopGear = true};
/// The fall below the screen.
inline constexpr Ending kFall{};
/// The default death of a deadly contact.
inline constexpr Ending kCrushDeath{.crushSound = true, .hideHero = true, .debris = true};
inline constexpr Ending kPlainDeath{.crushSound = true, .hideHero = true};
inline constexpr Ending kSilentPlainDeath{.hideHero = true};
/// A death that also clears or freezes the level's tweens.
constexpr Ending cleared(Ending e) {
  e.registry = Registry::Clear;
  return e;
}
constexpr Ending frozen(Ending e) {
  e.registry = Registry::Freeze;
  return e;
}
/// The retry key: a lost run and the level again at once, as the result screen's retry.
inline constexpr Ending kRetry{.outcome = Ending::Outcome::Retry};

struct DeadlyContact {
  std::string tag;
  Ending death = kCrushDeath;
};

/// A white cloud by its top-left corner; most are 50 x 20 with corners of 5.
struct Cloud {
  float left, top;
  std::uint8_t alpha = 255;
  float w = 50, h = 20, radius = 5;
};

/// The sky's rectangle by its top-left corner: by default a screen and 50 points more on each
/// side, so shaking or wide windows show no edge.
struct SkyBox {
  float left = -50, top = 0, w = 580, h = 320;
};

/// What lies behind all of a level's objects: the sky, then its clouds, back to front.
struct Backdrop {
  eng::Color sky{0, 204, 255, 255};  ///< the blue most levels share
  SkyBox skyBox;
  std::vector<Cloud> clouds;
};

/// A level's answers to the skeleton's settings. Every field starts at the common default;
/// `forLevel(N)` fills in what follows from the level's number.
struct LevelSettings {
  std::string sceneName;      ///< "mundo01.faseN"
  std::string actualPhase;    ///< what the record's actualPhase says (the sub-level's differs)
  std::string nextPhase;      ///< "mundo01.fase(N+1)"
  std::optional<int> points;  ///< 40 + 10 N; none: the level scores nothing
  /// Progress cell, both counted from 1: row 1, column N + 1; none: nothing is unlocked.
  struct Cell {
    int row;
    int column;
  };
  std::optional<Cell> progressCell;
  std::string mapScene = "mapaFases";  ///< the level map of the level's world (pause overlay)

  ThemeStart themeStart = ThemeStart::Standard;
  bool sawLoop = false;  ///< playGear on entry
  ControlsVariant controls = ControlsVariant::OwnButtons;
  double phaseStep = 0.01;  ///< what the phase counter of addOrbit's paths grows by each frame

  /// Drawn first, behind everything `build` adds; none: the level draws its own.
  std::optional<Backdrop> backdrop;

  eng::Vec2 heroStart{10, 10};
  eng::BodyDef heroBody{.type = eng::BodyType::Dynamic,
                        .density = 1,
                        .friction = 0.3f,
                        .bounce = 0.2f,
                        .fixedRotation = true};

  /// Centre of "img/blockInit.png"; none: the level lays its own "blockInit" boxes.
  std::optional<eng::Vec2> startBlock = eng::Vec2{0, 160};

  /// The goal flag's centre G and the sensor's offset d; none: the level's own goal art.
  std::optional<eng::Vec2> goalFlag;
  float goalSensorOffset = 8;

  /// Tags the hero takes as keys; each is taken once, then openingAction runs.
  std::vector<std::string> keyTags{tags::kKey};

  std::vector<eng::Vec2> rocks;  ///< centres, in the order they are made
  eng::Vec2 rockSize{30, 10};

  /// The endings: none for a level without a goal (its own exit ends it) or without a fall
  /// test (its own deadly lines do the work).
  std::optional<Ending> goal = kGoal;
  std::optional<Ending> fall = kFall;
  std::vector<DeadlyContact> deadly;
  bool topBanner = true;  ///< false: the banner is hidden

  /// The defaults that follow from the level's number.
  static LevelSettings forLevel(int n);
};

/// The machinery every level scene runs around its own bodies: record, music, HUD, hero and
/// controls, the per-frame move, the jump rule, contact routing by tags, and the goal, fall
/// and death sequences. A level supplies its settings, builds its objects back to front in
/// `build` (calling the add* helpers, and addHero once), and adds only its own behaviour.
class LevelSkeleton : public eng::Scene {
 public:
  LevelSkeleton(Game& game, LevelSettings settings);
  ~LevelSkeleton() override;

  void create(eng::Group& group, eng::Group& overlay) final;
  void clean() override;

  // What tests and the debug tools look at.
  eng::DisplayObject* hero() const { return hero_.get(); }
  const std::shared_ptr<SceneRecord>& record() const { return record_; }
  const LevelSettings& settings() const { return settings_; }
  float step() const { return step_; }
  std::optional<bool> jumpReady() const { return jumpReady_; }
  std::optional<bool> directionHeld() const { return directionHeld_; }
  bool ended() const { return ended_; }
  /// The time-attack timer, when shown.
  const TimerPlate* timerPlate() const { return timerPlate_ ? &*timerPlate_ : nullptr; }
  eng::DisplayObject* control(std::string_view name) const;

  static constexpr float kJumpSpeed = 180;  ///< points per second, upward
  static constexpr float kSpeed = 2;        ///< a direction's step, points per frame

  /// A hero whose top is this far down has fallen, whatever the fall sensor reported.
  static constexpr float kSafetyNetY = 400;

 protected:
  /// The level's objects, back to front (controls come after, on top).
  virtual void build(eng::Group& group) = 0;
  /// Right after the music starts on entry, before the HUD.
  virtual void onMusicStarted() {}
  /// Where the run clock starts (none: 0).
  virtual std::optional<int> clockStart() const { return std::nullopt; }
  /// Extra per-frame work, run right after the hero's move.
  virtual void onFrame() {}
  /// Points the level carries the hero right each frame on top of its step (a drift), moved
  /// with the step in one move of its body.
  virtual float heroCarry() const { return 0; }
  /// The level's own contact routes, after the skeleton's.
  virtual void onContact(const eng::CollisionEvent&) {}
  /// What taking a key sets moving.
  virtual void openingAction(eng::DisplayObject& /*key*/) {}
  /// Taking a key: the opening action, the key gone, the key sound. The key's removal waits
  /// for the end of the call, so the opening may still read the key.
  virtual void keySequence(eng::DisplayObject& key);
  /// An extra step of a win, right before its marking, not taken by a watched run (the
  /// sub-level's checkpoint).
  virtual void onGoal() {}
  /// After a touch on a direction button set the step (every phase).
  virtual void onDirection(float /*step*/, eng::TouchPhase /*phase*/) {}
  /// Right after a jump started (sound played, velocity set).
  virtual void onJump() {}

  // Tables: one call per record.
  eng::Image& add(eng::Group& group, const Picture& p);
  eng::DisplayObject& add(eng::Group& group, const Box& b);
  template <class Record, std::size_t N>
  void addAll(eng::Group& group, const Record (&records)[N]) {
    for (const Record& r : records) add(group, r);
  }

  /// The controls of the variant, here in the drawing order. A level whose build never calls
  /// it gets them on top of everything it built.
  void addControls(eng::Group& group);
  /// The shared set's jump zone on its own, here in the drawing order (otherwise addControls
  /// puts it on top of the set).
  void addJumpZone(eng::Group& group);

  /// Moves `obj` along `path` every frame, right after the hero's move.
  void addOrbit(eng::DisplayObject& obj, const Orbit& path);
  /// The phase counter the orbits run on: 0 at build, + phaseStep every frame.
  double phase() const { return phase_; }
  /// Runs `links` (at most kChainLinks) on `obj` one after another through the transition
  /// registry, for ever.
  void tweenChain(eng::DisplayObject& obj, std::span<const TweenLink> links);
  void tweenChain(eng::DisplayObject& obj, std::initializer_list<TweenLink> links) {
    tweenChain(obj, std::span<const TweenLink>(links.begin(), links.size()));
  }
  static constexpr std::size_t kChainLinks = 4;

  // Builders: each puts a new object on top of `group`.
  eng::Image& addImage(eng::Group& group, std::string_view file, float w, float h, float cx,
                       float cy);
  /// An invisible box by its top-left corner; a body when `def` is given.
  eng::Rect& addBox(eng::Group& group, float left, float top, float w, float h,
                    std::optional<eng::BodyDef> def, const std::string& tag = "");
  eng::RoundedRect& addRoundedBox(eng::Group& group, float left, float top, float w, float h,
                                  float radius, std::optional<eng::BodyDef> def,
                                  const std::string& tag = "");
  /// A white cloud (rounded rectangle by its top-left corner).
  eng::RoundedRect& addCloud(eng::Group& group, float left, float top, float w, float h,
                             float radius, std::uint8_t alpha = 255);
  eng::Rect& addSky(eng::Group& group, eng::Color fill, const SkyBox& box = {});
  eng::Image& addStartBlock(eng::Group& group);
  /// The goal flag (and, inside the skeleton, its invisible sensor and floor).
  eng::Image& addGoal(eng::Group& group);
  void addRocks(eng::Group& group);
  eng::Image& addKey(eng::Group& group, float cx, float cy, const char* tag = tags::kKey);
  /// The chain a gate hangs from, at half size and turned to hang straight down.
  eng::Image& addChain(eng::Group& group, float cx, float cy);
  /// A gate picture (no body: a level that wants the gate to block gives it one).
  eng::Image& addGate(eng::Group& group, float cx, float cy);
  eng::Image& addHero(eng::Group& group);

  // Endings a level's own routes call.
  void goalSequence();
  void fallSequence();
  /// Runs `ending`, unless the run has ended already.
  void end(const Ending& ending);
  /// A pad that can shakes on the player's death or win (as the settings allow).
  void rumble(Ending::Outcome outcome);
  void markWin();
  void markDefeat();

  /// A tween through the transition registry.
  void tween(eng::DisplayObject& obj, eng::TweenParams params);
  /// The gate rises to `toY` (the top of the screen by default) at an even speed, its body (if
  /// any) with it.
  void raiseGate(eng::DisplayObject& gate, float toY = 0);
  static constexpr double kGateRiseMs = 2000;
  static eng::BodyDef staticBody(float density, float friction, float bounce) {
    return solid(density, friction, bounce);
  }
  /// True the first time an ending (goal, fall, death, or one of the level's own) starts;
  /// every later call is false. A level's own one-shot sequence starts with it.
  bool beginEnding();
  /// Set by a build whose play starts part-way (level 13 beside its exit while the checkpoint
  /// holds): the play is kept, but it races no ghost and is never the level's best run.
  bool partWay_ = false;

  Game& game_;
  eng::Engine& engine_;
  LevelSettings settings_;
  std::shared_ptr<SceneRecord> record_;
  std::shared_ptr<SceneRecord> received_;
  eng::Group* group_ = nullptr;

 private:
  void startTheme();
  void addBackdrop(eng::Group& group, const Backdrop& backdrop);
  void bindDirection(eng::DisplayObject& button, float step);
  void bindJump(eng::DisplayObject& control);
  void registerListeners();
  void frame();
  void route(const eng::CollisionEvent& e);
  void takeKey(eng::DisplayObject& key);
  void moveOrbits();
  void startLink(std::size_t chain, std::size_t link);
  void winTables();
  void finishEnding(const Ending& ending);

  struct Mover {
    eng::Ref<eng::DisplayObject> obj;
    Orbit path;
  };
  // Links kept in place, and room for a few chains kept from the start: a chain started
  // while the level runs (level 13's pounding gear) allocates nothing.
  struct Chain {
    eng::Ref<eng::DisplayObject> obj;
    std::array<TweenLink, kChainLinks> links{};
    std::size_t count = 0;
  };
  static constexpr std::size_t kChainsKept = 8;
  // Contacts Box2D keeps pooled for a level, per body: a body rarely touches more than a few
  // others at once.
  static constexpr int kContactsPerBody = 4;
  // Tweens a level runs at once, at most (gates, chains of links, crumbling rocks).
  static constexpr std::size_t kTweensKept = 64;
  std::vector<Mover> movers_;
  std::vector<Chain> chains_;
  double phase_ = 0;
  bool controlsPlaced_ = false;

  eng::Ref<eng::Image> hero_;
  eng::Ref<eng::DisplayObject> left_, right_, jump_;
  float step_ = 0;
  std::optional<bool> directionHeld_;
  std::optional<bool> jumpReady_;
  bool ended_ = false;
  bool watchedWin_ = false;               ///< the win being run is a watched run's
  std::optional<TimerPlate> timerPlate_;  ///< the time-attack timer, when the settings show it
  bool lost_ = false;  ///< a defeat is under way (the retry key may cut it short)
};

}  // namespace lumidor
