#include "game/mundo01/levelSkeleton.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/input/Input.h"
#include "engine/system/Banner.h"
#include "game/Game.h"
#include "game/SceneRecord.h"
#include "game/classes/Alert.h"
#include "game/classes/Controle.h"
#include "game/classes/DisplayInfo.h"
#include "game/classes/Score2.h"
#include "game/classes/ScoreGoogle.h"
#include "game/classes/Sound.h"
#include "game/classes/Wall.h"
#include "game/classes/timerManager.h"
#include "game/classes/transitionManager.h"
#include "game/desktop/keyBindings.h"
#include "game/desktop/runs/Runs.h"
#include "game/desktop/settings/Settings.h"
#include "game/desktop/timeAttack/WorldRun.h"
#include "game/tables/ProgressGrid.h"
#include "game/tables/ScoreList.h"

namespace lumidor {

namespace {

constexpr const char* kScenePrefix = "mundo01.fase";

// Own buttons: one arrow image turned for each direction.
constexpr const char* kArrowImage = "img/btn_control_left.png";
constexpr float kArrowSize = 79;

// Boxes are never drawn: they only collide, or with no body only carry their tag.
void makeInvisibleBox(eng::PhysicsWorld& physics, eng::DisplayObject& box,
                      const std::optional<eng::BodyDef>& def, const std::string& tag) {
  box.setVisible(false);
  box.myName = tag;
  if (def) physics.addBody(box, *def);
}

}  // namespace

LevelSettings LevelSettings::forLevel(int n) {
  LevelSettings s;
  s.sceneName = kScenePrefix + std::to_string(n);
  s.actualPhase = s.sceneName;
  s.nextPhase = kScenePrefix + std::to_string(n + 1);
  s.points = 40 + 10 * n;
  s.progressCell = Cell{1, n + 1};
  return s;
}

LevelSkeleton::LevelSkeleton(Game& game, LevelSettings settings)
    : game_(game), engine_(game.engine), settings_(std::move(settings)) {
  chains_.reserve(kChainsKept);
}

LevelSkeleton::~LevelSkeleton() = default;

void LevelSkeleton::create(eng::Group& group, eng::Group& overlay) {
  // A world the last defeat left paused runs again.
  engine_.physics.start();
  // A fresh record (the received one is only read by a level that continues another's clock).
  group_ = &group;
  received_ = game_.receivedRecord();
  record_ = std::make_shared<SceneRecord>();
  record_->actualPhase = settings_.actualPhase;
  record_->nextPhase = settings_.nextPhase;
  record_->status = "happy.png";
  record_->blockBtnNext = false;
  record_->cancelTransitionManager = &game_.tm;

  // What the level's frames will play or touch is made now, while it is built.
  game_.sound.preloadEffects();
  game_.tm.reserve(kTweensKept);
  startTheme();
  if (settings_.sawLoop) game_.sound.playGear();
  onMusicStarted();

  // The pause button and overlay, then the run clock. In a whole-world run the back key asks
  // before it leaves the run.
  game_.displayInfo.pause(settings_.mapScene);
  const bool worldRun = game_.worldRun.active();
  if (worldRun)
    game_.displayInfo.askBeforeLeaving("World run", "Leave the world run?",
                                       [this] { game_.worldRun.leave(); });
  const std::optional<int> clock = clockStart();
  game_.displayInfo.showTime(clock);
  if (const TimerMode timer = game_.settings.timer(); timer != TimerMode::Off) {
    const bool overWorld = worldRun && timer == TimerMode::World;
    timerPlate_.emplace(engine_.display, overlay, overWorld ? game_.worldRun.elapsed() : 0);
    if (const auto delta = game_.worldRun.lastDelta(); worldRun && delta)
      timerPlate_->showSplit(engine_.display, overlay, *delta);
  }

  // The level's objects, back to front, the hero among them; the controls on top, unless the
  // level placed them among its objects; then the listeners.
  if (settings_.backdrop) addBackdrop(group, *settings_.backdrop);
  build(group);
  if (!controlsPlaced_) addControls(group);
  registerListeners();

  if (settings_.topBanner) {
    game_.displayInfo.showAds(0);
  } else {
    game_.ads.hide();
  }
  // The play is recorded from here on (or a kept run plays in the player's stead).
  game_.runs.levelStarted(settings_.sceneName, record_, hero_.get(), overlay, clock, partWay_);
  engine_.physics.reserveContacts(kContactsPerBody *
                                  static_cast<int>(engine_.physics.bodies().size()));
}

void LevelSkeleton::clean() {
  game_.worldRun.levelEnded(settings_.sceneName, game_.runs.playTime(), game_.runs.levelWasWon());
  game_.runs.levelEnded();
  engine_.events.removeAll();
  engine_.input.unbindAll();
}

void LevelSkeleton::startTheme() {
  Sound& sound = game_.sound;
  switch (settings_.themeStart) {
    case ThemeStart::Standard:
      sound.stopThemeMenu();
      sound.playTheme();
      break;
    case ThemeStart::FlagAware:
      sound.stopThemeMenu();
      if (sound.flagPauseAll) {
        sound.stopTheme();
      } else {
        sound.playTheme();
      }
      break;
    case ThemeStart::Restart:
      sound.stopThemeMenu();
      sound.stopTheme();
      sound.playTheme();
      break;
    case ThemeStart::Silent:
      break;
  }
}

// ---- Builders -------------------------------------------------------------------------------

eng::Image& LevelSkeleton::addImage(eng::Group& group, std::string_view file, float w, float h,
                                    float cx, float cy) {
  eng::Image& img = engine_.display.newImage(group, file, w, h);
  img.setPosition(cx, cy);
  return img;
}

eng::Image& LevelSkeleton::add(eng::Group& group, const Picture& p) {
  eng::Image& img = addImage(group, p.file, p.w, p.h, p.cx, p.cy);
  // Scaled and turned before the body is added, so the body takes the drawn size.
  if (p.scale != 1) img.setScale(p.scale, p.scale);
  if (p.rotation != 0) img.setRotation(p.rotation);
  if (p.tag) img.myName = p.tag;
  if (p.body) engine_.physics.addBody(img, *p.body);
  return img;
}

eng::DisplayObject& LevelSkeleton::add(eng::Group& group, const Box& b) {
  const std::string tag = b.tag ? b.tag : "";
  if (b.radius > 0) return addRoundedBox(group, b.left, b.top, b.w, b.h, b.radius, b.body, tag);
  return addBox(group, b.left, b.top, b.w, b.h, b.body, tag);
}

eng::Rect& LevelSkeleton::addBox(eng::Group& group, float left, float top, float w, float h,
                                 std::optional<eng::BodyDef> def, const std::string& tag) {
  eng::Rect& box = engine_.display.newRect(group, left, top, w, h);
  makeInvisibleBox(engine_.physics, box, def, tag);
  return box;
}

eng::RoundedRect& LevelSkeleton::addRoundedBox(eng::Group& group, float left, float top, float w,
                                               float h, float radius,
                                               std::optional<eng::BodyDef> def,
                                               const std::string& tag) {
  eng::RoundedRect& box = engine_.display.newRoundedRect(group, left, top, w, h, radius);
  makeInvisibleBox(engine_.physics, box, def, tag);
  return box;
}

eng::RoundedRect& LevelSkeleton::addCloud(eng::Group& group, float left, float top, float w,
                                          float h, float radius, std::uint8_t alpha) {
  eng::RoundedRect& cloud = engine_.display.newRoundedRect(group, left, top, w, h, radius);
  cloud.paint.fill = eng::Color{255, 255, 255, alpha};
  return cloud;
}

eng::Rect& LevelSkeleton::addSky(eng::Group& group, eng::Color fill, const SkyBox& box) {
  eng::Rect& sky = engine_.display.newRect(group, box.left, box.top, box.w, box.h);
  sky.paint.fill = fill;
  return sky;
}

void LevelSkeleton::addBackdrop(eng::Group& group, const Backdrop& backdrop) {
  addSky(group, backdrop.sky, backdrop.skyBox);
  for (const Cloud& c : backdrop.clouds)
    addCloud(group, c.left, c.top, c.w, c.h, c.radius, c.alpha);
}

eng::Image& LevelSkeleton::addStartBlock(eng::Group& group) {
  const eng::Vec2 c = settings_.startBlock.value_or(eng::Vec2{0, 160});
  eng::Image& block = addImage(group, "img/blockInit.png", 90, 30, c.x, c.y);
  block.myName = "blockInit";
  engine_.physics.addBody(block, kSolid);
  return block;
}

eng::Image& LevelSkeleton::addGoal(eng::Group& group) {
  const eng::Vec2 g = settings_.goalFlag.value_or(eng::Vec2{game_._W - 50, 140});
  eng::Image& flag = addImage(group, "img/chegada2.png", 70, 60, g.x, g.y);
  // The floor's top edge meets the sensor's bottom edge: walking onto the floor runs into it.
  addRoundedBox(group, g.x + settings_.goalSensorOffset, g.y - 30, 20, 17, 2, kSolid, tags::kGoal);
  addRoundedBox(group, g.x - 35, g.y - 13, 70, 15, 2, kSolid);
  return flag;
}

void LevelSkeleton::addRocks(eng::Group& group) {
  for (const eng::Vec2& c : settings_.rocks) {
    eng::Image& rock =
        addImage(group, "img/pedra.png", settings_.rockSize.x, settings_.rockSize.y, c.x, c.y);
    rock.myName = tags::kRock;
    engine_.physics.addBody(rock, kSolid);
  }
}

eng::Image& LevelSkeleton::addKey(eng::Group& group, float cx, float cy, const char* tag) {
  eng::Image& key = addImage(group, "img/fase5/key.png", 10, 12, cx, cy);
  key.myName = tag;
  engine_.physics.addBody(key, dynamic(0, 0, 0));
  return key;
}

eng::Image& LevelSkeleton::addChain(eng::Group& group, float cx, float cy) {
  eng::Image& chain = addImage(group, "img/fase4/chain.png", 290, 8, cx, cy);
  chain.setScale(0.5f, 0.5f);
  chain.setRotation(90);
  return chain;
}

eng::Image& LevelSkeleton::addGate(eng::Group& group, float cx, float cy) {
  return addImage(group, "img/fase6/grade.png", 43, 67, cx, cy);
}

eng::Image& LevelSkeleton::addHero(eng::Group& group) {
  eng::Image& hero =
      addImage(group, "img/pixel.png", 10, 10, settings_.heroStart.x, settings_.heroStart.y);
  hero.myName = tags::kHero;
  eng::Body& body = engine_.physics.addBody(hero, settings_.heroBody);
  body.setAwake(true);
  hero_ = hero;
  return hero;
}

// ---- Controls -------------------------------------------------------------------------------

void LevelSkeleton::addControls(eng::Group& group) {
  if (controlsPlaced_) return;
  controlsPlaced_ = true;
  if (settings_.controls == ControlsVariant::OwnButtons) {
    const float y = game_._H / 2 + 120;
    eng::Image& left = addImage(group, kArrowImage, kArrowSize, kArrowSize, 10, y);
    eng::Image& right = addImage(group, kArrowImage, kArrowSize, kArrowSize, 100, y);
    right.setRotation(180);
    eng::Image& up = addImage(group, kArrowImage, kArrowSize, kArrowSize, game_._W - 60, y);
    up.setRotation(90);
    left_ = left;
    right_ = right;
    jump_ = up;
    engine_.input.bindControl("left", left);
    engine_.input.bindControl("right", right);
    engine_.input.bindControl("jump", up);
  } else {
    Controle& set = game_.controle;
    set.init(&group);
    left_ = set.left.get();
    right_ = set.right.get();
    if (settings_.controls == ControlsVariant::SharedSetWithJumpZone) {
      // The zone lies over the three buttons; the up image only shows where to press. Keys
      // stay bound to the image, whose centre lies in the zone, so that it hides while keys
      // are in use like the arrows.
      if (auto* zone = set.upZone.get()) {
        addJumpZone(group);
        jump_ = zone;
      }
    } else {
      jump_ = set.up.get();
    }
  }
  if (auto* l = left_.get()) bindDirection(*l, -kSpeed);
  if (auto* r = right_.get()) bindDirection(*r, kSpeed);
  if (auto* j = jump_.get()) bindJump(*j);
}

void LevelSkeleton::addJumpZone(eng::Group& group) {
  eng::DisplayObject* zone = game_.controle.upZone.get();
  if (!zone || settings_.controls != ControlsVariant::SharedSetWithJumpZone) return;
  if (zone->parent() == &group) {
    group.toFront(*zone);
  } else {
    group.insert(*zone);
  }
}

eng::DisplayObject* LevelSkeleton::control(std::string_view name) const {
  if (name == "left") return left_.get();
  if (name == "right") return right_.get();
  if (name == "jump") return jump_.get();
  return nullptr;
}

void LevelSkeleton::bindDirection(eng::DisplayObject& button, float step) {
  button.setTouchListener([this, step](const eng::TouchEvent& e) {
    // Every event on a direction button turns the hero and sets the step, so sliding from
    // one button onto the other changes direction.
    if (auto* h = hero_.get()) {
      if (step < 0) {
        h->setXScale(-1);
      } else if (h->xScale() == -1) {
        h->setXScale(1);
      }
    }
    step_ = step;
    if (e.phase == eng::TouchPhase::Began) directionHeld_ = true;
    if (e.phase == eng::TouchPhase::Ended) directionHeld_ = false;
    onDirection(step, e.phase);
    return false;  // the global listener sees it too (the stop rule)
  });
}

void LevelSkeleton::bindJump(eng::DisplayObject& control) {
  control.setTouchListener([this](const eng::TouchEvent& e) {
    if (e.phase != eng::TouchPhase::Began) return false;
    // Unset until the first contact: no jump before the first landing.
    if (jumpReady_ != false) return false;
    eng::DisplayObject* h = hero_.get();
    if (!h || !h->body()) return false;
    game_.sound.jump();
    jumpReady_ = true;
    h->body()->setLinearVelocity(0, -kJumpSpeed);
    onJump();
    return false;
  });
}

// ---- Listeners ------------------------------------------------------------------------------

void LevelSkeleton::registerListeners() {
  engine_.events.addEnterFrame([this] { frame(); });
  engine_.events.addTouch([this](const eng::TouchEvent& e) {
    // A touch that ends anywhere stops the hero, unless a direction button is still held.
    if (e.phase == eng::TouchPhase::Ended && directionHeld_ == false) step_ = 0;
    return false;
  });
  engine_.events.addCollision([this](const eng::CollisionEvent& e) { route(e); });
  // The retry key: a lost run and the level again at once, as the result screen's retry. A
  // player who has just died may cut the defeat's half second short with it.
  engine_.events.addKey([this](const eng::KeyEvent& e) {
    if (e.keyName != kRetryKey) return false;
    if (e.phase != eng::KeyPhase::Down) return true;
    if (lost_) {
      game_.wall.retry(record_);
    } else {
      end(kRetry);
    }
    return true;
  });
}

void LevelSkeleton::frame() {
  game_.runs.levelFrame(hero_.get());
  // The timer stops where the run ended; the frames after it are the ending's.
  if (timerPlate_ && !ended_) timerPlate_->show(game_.runs.playFrames());
  if (eng::DisplayObject* h = hero_.get()) {
    // Standing still needs no move of the body; a step and a carry are one move.
    const float carry = heroCarry();
    if (step_ != 0 || carry != 0) {
      float x = h->x();
      if (step_ != 0) x += step_;
      if (carry != 0) x += carry;
      h->setX(x);
    }
    // Safety net: a hero far below the world has fallen, whatever the sensor reported.
    if (settings_.fall && !ended_ && h->parentBounds().yMin > kSafetyNetY) {
      fallSequence();
    }
  }
  moveOrbits();
  onFrame();
}

void LevelSkeleton::route(const eng::CollisionEvent& e) {
  const bool began = e.phase == eng::ContactPhase::Began;
  // Any new contact of the hero re-arms the jump, before any other test.
  eng::DisplayObject* h = hero_.get();
  if (began && h && e.involves(*h)) jumpReady_ = false;

  if (began) {
    if (e.between(tags::kHero, tags::kGoal)) goalSequence();
    for (const std::string& tag : settings_.keyTags) {
      eng::DisplayObject* key = nullptr;
      if (e.between(tags::kHero, tag, nullptr, &key) && key) takeKey(*key);
    }
    for (const DeadlyContact& d : settings_.deadly) {
      if (e.between(tags::kHero, d.tag)) {
        end(d.death);
        break;
      }
    }
  } else if (settings_.fall && e.between(tags::kHero, tags::kFall)) {
    // "ended": the hero has wholly crossed the sensor.
    fallSequence();
  }
  onContact(e);
}

void LevelSkeleton::takeKey(eng::DisplayObject& key) {
  // A key acts once, however many contacts it reports before it goes.
  if (!key.isVisible() || key.isRemoved()) return;
  key.setVisible(false);
  // The key's removal waits for the end of this call: the opening still reads the key.
  eng::CallbackScope removals;
  keySequence(key);
}

void LevelSkeleton::keySequence(eng::DisplayObject& key) {
  openingAction(key);
  key.removeSelf();
  game_.sound.playGetKey();
}

// ---- Endings --------------------------------------------------------------------------------

bool LevelSkeleton::beginEnding() {
  if (ended_) return false;
  ended_ = true;
  return true;
}

void LevelSkeleton::markWin() {
  record_->status = "happy.png";
  record_->blockBtnNext = false;
}

void LevelSkeleton::markDefeat() {
  record_->status = "angry.png";
  record_->blockBtnNext = true;
}

void LevelSkeleton::goalSequence() {
  if (settings_.goal) end(*settings_.goal);
}

void LevelSkeleton::fallSequence() {
  if (settings_.fall) end(*settings_.fall);
}

void LevelSkeleton::end(const Ending& ending) {
  if (!beginEnding()) return;
  lost_ = ending.outcome == Ending::Outcome::Defeat;
  if (ending.outcome == Ending::Outcome::Win) winTables();
  rumble(ending.outcome);
  if (ending.crushSound) game_.sound.playCrush();
  eng::DisplayObject* h = hero_.get();
  if (ending.fade && h) {
    eng::TweenParams fade;
    fade.time = 100;
    fade.alpha = 0;
    fade.onComplete = [this, ending](eng::DisplayObject&) { finishEnding(ending); };
    tween(*h, std::move(fade));
    return;
  }
  finishEnding(ending);
}

void LevelSkeleton::rumble(Ending::Outcome outcome) {
  // The player's own death or win only: not a retry they asked for, nor a run being watched.
  if (outcome == Ending::Outcome::Retry || !game_.settings.rumble() || game_.runs.watching())
    return;
  if (outcome == Ending::Outcome::Win)
    engine_.rumble(0.3f, 0.6f, 200);  // a light buzz
  else
    engine_.rumble(0.9f, 0.5f, 300);  // a heavy thud
}

void LevelSkeleton::winTables() {
  // A watched run wins nothing: no table, score or leaderboard changes.
  watchedWin_ = game_.runs.watching();
  game_.runs.levelWon();
  if (watchedWin_) return;
  Score2& tables = game_.score2;
  // The next level opens.
  if (settings_.progressCell)
    ProgressGrid::unlockLevel(tables, settings_.progressCell->row, settings_.progressCell->column);
  if (settings_.points) {
    const ScoreList list = game_.scoreGoogle.checkPointsGamePhase(*settings_.points);
    list.save(tables);
    if (auto score = list.total()) game_.scoreGoogle.submit(*score);
  }
}

void LevelSkeleton::finishEnding(const Ending& ending) {
  if (ending.cancelStash) game_.timerStash.cancelAll();
  if (ending.registry == Registry::Clear) game_.tm.cancelAll();
  if (ending.registry == Registry::Freeze) game_.tm.pauseAll();
  if (ending.stopGear) game_.sound.stopGear();
  if (ending.hideHero)
    if (eng::DisplayObject* h = hero_.get()) h->setVisible(false);
  switch (ending.outcome) {
    case Ending::Outcome::Win:
      if (!watchedWin_) onGoal();
      markWin();
      game_.gotoScene("reloadScene", record_);
      return;
    case Ending::Outcome::Defeat:
      markDefeat();
      if (ending.debris) group_->insert(game_.alert.animationDie());
      game_.wall.collision(settings_.sceneName, record_);
      return;
    case Ending::Outcome::Retry:
      markDefeat();
      game_.wall.retry(record_);
      return;
  }
}

// ---- Motion ---------------------------------------------------------------------------------

void LevelSkeleton::addOrbit(eng::DisplayObject& obj, const Orbit& path) {
  movers_.push_back(Mover{eng::Ref<eng::DisplayObject>(obj), path});
}

void LevelSkeleton::moveOrbits() {
  for (Mover& m : movers_) {
    eng::DisplayObject* obj = m.obj.get();
    if (!obj) continue;
    const Orbit& p = m.path;
    if (p.spin == 0 && p.rx == 0 && p.ry == 0) continue;
    // One move of the body a frame: each coordinate set on its own would move it three times.
    const float rot = p.spin != 0 ? obj->rotation() + p.spin : obj->rotation();
    const float x =
        p.rx != 0 ? static_cast<float>(p.cx + p.rx * std::cos(p.kx * phase_ + p.px)) : obj->x();
    const float y =
        p.ry != 0 ? static_cast<float>(p.cy + p.ry * std::sin(p.ky * phase_ + p.py)) : obj->y();
    obj->setPose(x, y, rot);
  }
  phase_ += settings_.phaseStep;
}

void LevelSkeleton::tweenChain(eng::DisplayObject& obj, std::span<const TweenLink> links) {
  if (links.empty()) return;
  Chain c{eng::Ref<eng::DisplayObject>(obj)};
  c.count = std::min(links.size(), kChainLinks);
  std::copy_n(links.begin(), c.count, c.links.begin());
  chains_.push_back(c);
  startLink(chains_.size() - 1, 0);
}

void LevelSkeleton::startLink(std::size_t chain, std::size_t link) {
  Chain& c = chains_[chain];
  eng::DisplayObject* obj = c.obj.get();
  if (!obj) return;
  const TweenLink& l = c.links[link];
  eng::TweenParams p;
  p.time = l.time;
  p.delay = l.delay;
  p.easing = eng::Easing::Linear;
  p.x = l.x;
  p.y = l.y;
  p.rotation = l.rotation;
  p.alpha = l.alpha;
  // Two 32-bit indices keep the closure inside the std::function: a link allocates nothing.
  const auto at = static_cast<std::uint32_t>(chain);
  const auto next = static_cast<std::uint32_t>((link + 1) % c.count);
  p.onComplete = [this, at, next](eng::DisplayObject&) { startLink(at, next); };
  tween(*obj, std::move(p));
}

void LevelSkeleton::tween(eng::DisplayObject& obj, eng::TweenParams params) {
  game_.tm.add(obj, std::move(params));
}

void LevelSkeleton::raiseGate(eng::DisplayObject& gate, float toY) {
  eng::TweenParams rise;
  rise.time = kGateRiseMs;
  rise.easing = eng::Easing::Linear;
  rise.y = toY;
  tween(gate, std::move(rise));
}

}  // namespace lumidor
