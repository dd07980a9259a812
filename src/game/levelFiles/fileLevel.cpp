#include "game/levelFiles/fileLevel.h"

#include <span>
#include <utility>
#include <vector>

#include "engine/display/Image.h"
#include "game/Game.h"
#include "game/classes/Sound.h"
#include "game/mundo01/levelSkeleton.h"

namespace lumidor {

namespace {

LevelSettings placed(LevelSettings s, const LevelPlace& place) {
  s.sceneName = place.sceneName;
  s.actualPhase = place.sceneName;
  s.nextPhase = place.nextPhase;
  s.points = place.points;
  s.progressCell = place.progressCell;
  return s;
}

class FileLevel : public LevelSkeleton {
 public:
  FileLevel(Game& game, const LevelPlan& plan, const LevelPlace& place)
      : LevelSkeleton(game, placed(plan.settings, place)), pieces_(plan.pieces) {}

 protected:
  static_assert(kMaxChainLinks <= kChainLinks);

  void build(eng::Group& group) override {
    using Kind = PlanPiece::Kind;
    for (PlanPiece& p : pieces_) {
      switch (p.kind) {
        case Kind::Picture: {
          p.picture.file = p.file.c_str();
          p.picture.tag = p.tag.empty() ? nullptr : p.tag.c_str();
          eng::Image& img = add(group, p.picture);
          if (p.orbit) addOrbit(img, *p.orbit);
          if (!p.chain.empty()) tweenChain(img, std::span<const TweenLink>(p.chain));
          if (p.gate) gates_.emplace_back(img);
          break;
        }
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
          addHero(group);
          break;
        case Kind::Controls:
          addControls(group);
          break;
      }
    }
  }

  // A key raises every gate, with the gate's sound.
  void openingAction(eng::DisplayObject&) override {
    if (gates_.empty()) return;
    game_.sound.playOpenGrad();
    for (eng::Ref<eng::Image>& gate : gates_)
      if (eng::Image* g = gate.get()) raiseGate(*g);
  }

 private:
  std::vector<PlanPiece> pieces_;
  std::vector<eng::Ref<eng::Image>> gates_;
};

}  // namespace

std::unique_ptr<eng::Scene> makeFileLevel(Game& game, const LevelPlan& plan,
                                          const LevelPlace& place) {
  return std::make_unique<FileLevel>(game, plan, place);
}

}  // namespace lumidor
