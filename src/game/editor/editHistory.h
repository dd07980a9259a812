#pragma once

// Undo and redo for the editor: every command that changed the level is one step, kept as
// the level it left behind (a level is a few kilobytes; the steps are few).

#include <cstddef>
#include <deque>
#include <functional>

#include "game/levelFiles/levelFile.h"

namespace lumidor {

class EditHistory {
 public:
  /// Steps kept to undo; the oldest go first.
  static constexpr std::size_t kDepth = 200;

  explicit EditHistory(LevelPlan start) { steps_.push_back(std::move(start)); }

  const LevelPlan& level() const { return steps_[at_]; }
  /// Runs `command` on a copy of the level; when it reports a change, that is the new level
  /// and the steps undone before it are gone.
  bool run(const std::function<bool(LevelPlan&)>& command);
  bool undo();
  bool redo();
  bool canUndo() const { return at_ > 0; }
  bool canRedo() const { return at_ + 1 < steps_.size(); }
  /// Counts changes, undone or not: what was saved is told by the count it was saved at.
  std::size_t version() const { return versions_[at_]; }

 private:
  std::deque<LevelPlan> steps_;
  std::deque<std::size_t> versions_{0};
  std::size_t at_ = 0;
  std::size_t made_ = 0;
};

}  // namespace lumidor
