#include "engine/scene/Stage.h"

namespace eng {

namespace {

struct HitWalk {
  float x, y;
  std::vector<DisplayObject*>* all;  // null: stop at the first
  DisplayObject* first = nullptr;
};

// True when something drawn in the subtree lies under the point. Only a listener (the object
// or a group above it) cares whether a piece is hit, so pieces no one listens for are not
// tested at all: a touch need not transform every picture of the level.
bool walk(DisplayObject& obj, HitWalk& w, bool heard) {
  if (!obj.isVisible() || obj.isRemoved()) return false;
  if (!heard && obj.listeners() == 0) return false;  // nothing below listens
  const bool listens = obj.hasTouchListener();
  heard = heard || listens;
  bool hit = false;
  if (Group* group = obj.asGroup()) {
    const auto& kids = group->children();
    for (std::size_t i = kids.size(); i-- > 0;) {
      if (walk(*kids[i], w, heard)) hit = true;
      if (w.first && !w.all) return true;
    }
  } else if (heard) {
    hit = obj.hitTest(w.x, w.y);
  }
  if (hit && listens) {
    if (!w.first) w.first = &obj;
    if (w.all) w.all->push_back(&obj);
  }
  return hit;
}

}  // namespace

Stage::Stage() : root_(std::make_shared<Group>()) {
  persistent_ = &root_->add<Group>();
  sceneLayer_ = &root_->add<Group>();
  system_ = &root_->add<Group>();
  sceneGroup_ = &sceneLayer_->add<Group>();
  overlay_ = &sceneLayer_->add<Group>();
}

void Stage::newSceneGroups() {
  // Overlay first: HUD pieces may refer to the scene below, never the other way round.
  sceneLayer_->removeNow(*overlay_);
  sceneLayer_->removeNow(*sceneGroup_);
  sceneLayer_->removeAll();  // anything else a scene put in the layer goes too
  sceneGroup_ = &sceneLayer_->add<Group>();
  overlay_ = &sceneLayer_->add<Group>();
}

DisplayObject* Stage::hitTest(Group& from, float x, float y) {
  HitWalk w{x, y, nullptr};
  walk(from, w, false);
  return w.first;
}

void Stage::hitTestAll(Group& from, float x, float y, std::vector<DisplayObject*>& out) {
  HitWalk w{x, y, &out};
  walk(from, w, false);
}

}  // namespace eng
