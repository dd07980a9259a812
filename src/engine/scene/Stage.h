#pragma once

#include "engine/display/Group.h"

namespace eng {

/// The root of the display list, in drawing order:
///   persistent  objects that belong to no scene (screen-edge bodies)
///   scene       the current scene's group
///   overlay     the current scene's overlay (HUD pieces the services add)
///   system      banner, leaderboard screen, alert, focus highlight, fade
/// Touches are hit-tested from the top (system) down.
class Stage {
 public:
  Stage();
  Group& root() { return *root_; }
  Group& persistent() { return *persistent_; }
  Group& sceneLayer() { return *sceneLayer_; }
  Group& system() { return *system_; }
  /// The current scene's group and overlay (empty groups before the first scene).
  Group& sceneGroup() { return *sceneGroup_; }
  Group& overlay() { return *overlay_; }
  /// Replaces the scene's group and overlay by new empty ones; returns them.
  void newSceneGroups();
  /// Topmost visible object under the content point that has a touch listener, searching
  /// from `from` (deepest last child first). Skips invisible subtrees.
  static DisplayObject* hitTest(Group& from, float x, float y);

  /// A modal layer (alert) above which nothing else takes touches while it is set.
  DisplayObject* modal = nullptr;

 private:
  std::shared_ptr<Group> root_;
  Group* persistent_;
  Group* sceneLayer_;
  Group* system_;
  Group* sceneGroup_;
  Group* overlay_;
};

}  // namespace eng
