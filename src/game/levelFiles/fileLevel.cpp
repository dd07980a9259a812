/*
 * Builds a playable scene from a LevelPlan and the LevelPlace it is played at. The constructor
 * copies the pieces and gives each hazard group its count; build then creates the pieces in list
 * order and notes which objects are gates, water floors, crumbling rocks or leapers. onFrame,
 * onContact and openingAction work from those notes. Pictures and boxes are given pointers into
 * the strings of the scene's own pieces, so that list must stay as it is while the scene lives.
 * The camera piece has to be built before a piece that sits in a layer.
 */
#include "game/levelFiles/fileLevel.h"

#include <algorithm>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "engine/camera/LayeredCamera.h"
#include "engine/display/Image.h"
#include "game/Game.h"
#include "game/classes/Sound.h"
#include "game/mundo01/bobbingSpikes.h"
#include "game/mundo01/colourPads.h"
#include "game/mundo01/crumblingRocks.h"
#include "game/mundo01/fireballs.h"
#include "game/mundo01/leapers.h"
#include "game/mundo01/levelSkeleton.h"

namespace lumidor {

namespace {

// Works on its own copy, so the same plan can be played at another place. A place without points
// or a progressCell hands over the empty values, as kPlayedFile does.
LevelSettings placed(LevelSettings s, const LevelPlace& place) {
  s.sceneName = place.sceneName;
  s.actualPhase = place.sceneName;
  s.nextPhase = place.nextPhase;
  s.points = place.points;
  s.progressCell = place.progressCell;
  s.mapScene = place.mapScene;
  return s;
}

std::size_t count(const LevelPlan& plan, PlanPiece::Kind kind) {
  return static_cast<std::size_t>(
      std::count_if(plan.pieces.begin(), plan.pieces.end(),
                    [kind](const PlanPiece& p) { return p.kind == kind; }));
}

class FileLevel : public LevelSkeleton {
 public:
  FileLevel(Game& game, const LevelPlan& plan, const LevelPlace& place)
      : LevelSkeleton(game, placed(plan.settings, place)),
        pieces_(plan.pieces),
        cameraPlan_(plan.camera),
        spikes_(count(plan, PlanPiece::Kind::Spike)),
        rocks_(game.tm, count(plan, PlanPiece::Kind::CrumblingRock)),
        fireballs_(count(plan, PlanPiece::Kind::Fireball)),
        pads_(engine_, game.timerStash, count(plan, PlanPiece::Kind::ColourPad)) {
    // Fish and water balls share this list, so it reserves the sum: 2 fish and 3 balls make room
    // for 5, and no Leaper is moved while build adds them.
    leapers_.reserve(count(plan, PlanPiece::Kind::Fish) + count(plan, PlanPiece::Kind::WaterBall));
    crumbling_.reserve(count(plan, PlanPiece::Kind::CrumblingRock));
  }

 protected:
  // The reader's limits against the engine's: a file may allow fewer links than a chain can hold,
  // but the layer counts must match, since a piece's layer number is passed on unchanged.
  static_assert(kMaxChainLinks <= kChainLinks);
  static_assert(kCameraLayers == eng::LayeredCamera::kLayers);

  void build(eng::Group& level) override {
    using Kind = PlanPiece::Kind;
    // By reference, not by copy: the c_str() pointers set below must lead into pieces_, not into a
    // loop variable that is gone after each turn.
    for (PlanPiece& p : pieces_) {
      // Layer 0 is the level's own group. Before the Camera case has run, camera_ is empty and a
      // layered piece would land there too; readPlan refuses such a file.
      eng::Group& group = p.layer != 0 && camera_ ? camera_->layer(p.layer) : level;
      switch (p.kind) {
        case Kind::CrumblingRock:
          p.picture.file = p.file.c_str();
          p.picture.tag = p.tag.c_str();
          crumbling_.push_back({eng::Ref<eng::DisplayObject>(add(group, p.picture)), p.crumbleMs});
          break;
        case Kind::Fireball:
          fireballs_.add(engine_, group, p.fireball, tags::kFire,
                         p.fromWater ? Fireballs::kFromWater : Fireballs::kBody);
          break;
        case Kind::WaterFloor:
          p.box.tag = p.tag.c_str();
          waterFloors_.emplace_back(add(group, p.box));
          break;
        case Kind::Fish:
          p.picture.file = p.file.c_str();
          p.picture.tag = p.tag.c_str();
          leapers_.emplace_back(add(group, p.picture));
          hasFish_ = true;
          break;
        case Kind::WaterBall:
          leapers_.emplace_back(addWaterBall(engine_, group, p.at));
          break;
        case Kind::ColourPad:
          pads_.add(group, p.pad);
          break;
        case Kind::Picture:
        case Kind::Saw: {
          p.picture.file = p.file.c_str();
          // No tag is passed on as null, not as an empty name.
          p.picture.tag = p.tag.empty() ? nullptr : p.tag.c_str();
          eng::Image& img = add(group, p.picture);
          if (p.orbit) addOrbit(img, *p.orbit);
          if (!p.chain.empty()) tweenChain(img, std::span<const TweenLink>(p.chain));
          if (p.gate) gates_.emplace_back(img);
          break;
        }
        case Kind::Spike:
          p.spike.tag = p.tag.c_str();
          spikes_.add(engine_, group, p.spike);
          break;
        case Kind::Box:
          p.box.tag = p.tag.empty() ? nullptr : p.tag.c_str();
          add(group, p.box);
          break;
        case Kind::Key:
          addKey(group, p.at.x, p.at.y);
          break;
        case Kind::Rocks:
          addRocks(group);
          break;
        case Kind::Goal:
          addGoal(group);
          break;
        case Kind::StartBlock:
          addStartBlock(group);
          break;
        case Kind::Hero:
          // The view follows the hero only when the hero stands in a layer; a hero in the level's
          // own group is added without becoming the focus.
          if (camera_ && p.layer != 0)
            camera_->setFocus(addHero(group));
          else
            addHero(group);
          break;
        case Kind::Camera:
          placeCamera(level);
          break;
        case Kind::Controls:
          addControls(group);
          break;
      }
    }
    pads_.stock();
  }

  void onFrame() override {
    fireballs_.frame();
    for (Leaper& l : leapers_) {
      const eng::DisplayObject* obj = l.get();
      // Water balls leap from the first frame, fish only once fishAwake_ is set. The null test
      // comes before myName is read, as the object may be gone.
      l.frame(fishAwake_ || !obj || obj->myName != tags::kFish);
    }
    if (!spikes_.empty()) {
      // A spike's kill hands the record over as it stands: it says "defeat" until the goal.
      if (!ended()) markDefeat();
      spikes_.frame(game_.collision, hero(), record_);
    }
    // The view follows last: the hero and the hazards have moved.
    if (camera_) camera_->track();
  }

  void onContact(const eng::CollisionEvent& e) override {
    if (e.phase != eng::ContactPhase::Began) return;
    pads_.contact(e, hero());
    if (hasFish_ && e.between(tags::kHero, tags::kLineSensor1)) {
      game_.sound.playFish();  // every crossing; the fish wake once and stay awake
      fishAwake_ = true;
    }
    // Receives the object on the fire side of the contact. holds then limits the switch to this
    // level's fireballs, as other pieces may carry the same tag.
    eng::DisplayObject* ball = nullptr;
    // Switched after this listener returns: Box2D's world must not change during a contact.
    if (e.between(tags::kWater, tags::kFire, nullptr, &ball) && fireballs_.holds(ball))
      ball->body()->setSensor(false);
    if (e.between(tags::kEnabledSensor, tags::kFire, nullptr, &ball) && fireballs_.holds(ball))
      ball->body()->setSensor(true);
    // A hero on a water floor lies out of sight behind the water: it has fallen as soon as it
    // gets there.
    eng::DisplayObject* floor = nullptr;
    // The tag alone does not decide: the object touched must be one of the floors build noted.
    if (e.between(tags::kHero, tags::kFall, nullptr, &floor) &&
        std::any_of(waterFloors_.begin(), waterFloors_.end(),
                    [floor](const eng::Ref<eng::DisplayObject>& w) { return w.get() == floor; }))
      fallSequence();
    eng::DisplayObject* rock = nullptr;
    // Matched by object, because all these rocks may share a tag while each has its own time from
    // the file.
    if (!crumbling_.empty() && e.between(tags::kHero, tags::kRock, nullptr, &rock)) {
      for (const Crumbling& c : crumbling_)
        if (c.rock.get() == rock) rocks_.touch(*rock, c.ms);
    }
  }

  // A key raises every gate, with the gate's sound.
  void openingAction(eng::DisplayObject&) override {
    // Without gates there is no sound either.
    if (gates_.empty()) return;
    game_.sound.playOpenGrad();
    for (eng::Ref<eng::Image>& gate : gates_)
      if (eng::Image* g = gate.get()) raiseGate(*g);
  }

 private:
  // Without a camera plan camera_ stays empty, and each later test of it takes the plain path.
  void placeCamera(eng::Group& level) {
    if (!cameraPlan_) return;
    eng::LayeredCamera& cam = camera_.emplace(level);
    // Layers count from 1 and the ratios from 0, so layer 1 takes parallax[0].
    for (int n = 1; n <= kCameraLayers; ++n) cam.setParallax(n, cameraPlan_->parallax[n - 1]);
    if (const auto& b = cameraPlan_->bounds) cam.setBounds((*b)[0], (*b)[1], (*b)[2], (*b)[3]);
    cam.setDamping(cameraPlan_->damping);
  }

  // Owns the file names and tags the display objects were built with; adding or removing entries
  // after build could leave those pointers dangling.
  std::vector<PlanPiece> pieces_;
  std::optional<CameraPlan> cameraPlan_;
  std::optional<eng::LayeredCamera> camera_;
  std::vector<eng::Ref<eng::Image>> gates_;
  BobbingSpikes spikes_;
  struct Crumbling {
    eng::Ref<eng::DisplayObject> rock;
    double ms;
  };
  std::vector<Crumbling> crumbling_;
  CrumblingRocks rocks_;
  Fireballs fireballs_;
  std::vector<eng::Ref<eng::DisplayObject>> waterFloors_;
  std::vector<Leaper> leapers_;  ///< fish and water balls
  ColourPads pads_;
  // Set by build, so a level without fish ignores the line sensor.
  bool hasFish_ = false;
  bool fishAwake_ = false;
};

}  // namespace

std::unique_ptr<eng::Scene> makeFileLevel(Game& game, const LevelPlan& plan,
                                          const LevelPlace& place) {
  return std::make_unique<FileLevel>(game, plan, place);
}

}  // namespace lumidor
