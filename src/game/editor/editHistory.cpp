/*
 * Keeps whole copies of the level and moves an index among them to undo and redo.
 */
#include "game/editor/editHistory.h"

namespace lumidor {

bool EditHistory::run(const std::function<bool(LevelPlan&)>& command) {
  LevelPlan next = steps_[at_];
  if (!command(next)) return false;
  steps_.resize(at_ + 1);
  versions_.resize(at_ + 1);
  steps_.push_back(std::move(next));
  // made_ never goes back, so an edit after an undo cannot reuse a dropped step's version.
  versions_.push_back(++made_);
  if (steps_.size() > kDepth + 1) {
    steps_.pop_front();
    versions_.pop_front();
  }
  at_ = steps_.size() - 1;
  return true;
}

bool EditHistory::undo() {
  if (!canUndo()) return false;
  --at_;
  return true;
}

bool EditHistory::redo() {
  if (!canRedo()) return false;
  ++at_;
  return true;
}

}  // namespace lumidor
