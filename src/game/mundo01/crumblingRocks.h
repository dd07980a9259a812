#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/display/DisplayObject.h"
#include "game/classes/transitionManager.h"

namespace lumidor {

/// Rocks that give way a while after the hero first touches them. A hero landing with bounce
/// starts several contacts with the same rock, so each rock crumbles once: one tween that
/// changes nothing (in the transition registry, so it is frozen or cleared with the others),
/// then one hide and one removal. A second removal of the same body would be a crash.
class CrumblingRocks {
 public:
  CrumblingRocks(transitionManager& tm, std::size_t rocks) : tm_(tm) { started_.reserve(rocks); }

  /// Starts `rock` crumbling in `ms`, unless it already is.
  void touch(eng::DisplayObject& rock, double ms) {
    if (crumbling(rock) || rock.isRemoved()) return;
    started_.emplace_back(rock);
    eng::TweenParams wait;
    wait.time = ms;
    wait.onComplete = [](eng::DisplayObject& r) {
      r.setVisible(false);
      r.removeSelf();
    };
    tm_.add(rock, std::move(wait));
  }

  bool crumbling(const eng::DisplayObject& rock) const {
    return std::any_of(started_.begin(), started_.end(),
                       [&](const eng::Ref<eng::DisplayObject>& r) { return r.get() == &rock; });
  }

 private:
  transitionManager& tm_;
  std::vector<eng::Ref<eng::DisplayObject>> started_;
};

}  // namespace lumidor
