#pragma once

#include <memory>
#include <vector>

#include "engine/display/Group.h"

namespace eng {

/// The root of the display list, in drawing order:
///   persistent  objects that belong to no scene (screen-edge bodies)
///   scene layer the current scene's group, then its overlay (HUD pieces the services add)
///   system      banner, leaderboard screen, alert, focus highlight
/// Touches are hit-tested from the top (system, overlay, scene group); the persistent layer
/// takes none.
class Stage {
 public:
  Stage();
  Stage(const Stage&) = delete;
  Stage& operator=(const Stage&) = delete;

  Group& root() { return *root_; }
  Group& persistent() { return *persistent_; }
  Group& sceneLayer() { return *sceneLayer_; }
  Group& system() { return *system_; }
  /// The current scene's group and overlay (empty groups before the first scene).
  Group& sceneGroup() { return *sceneGroup_; }
  Group& overlay() { return *overlay_; }
  /// Removes the scene's group and overlay now, with every object and body in them, and puts
  /// new empty ones in their place. Not for use inside a callback of the outgoing scene.
  void newSceneGroups();

  /// Topmost visible object under the content point that has a touch listener, searching
  /// `from` and its subtree (children last-first). Invisible subtrees are skipped; alpha plays
  /// no part (an object drawn at alpha 0.01, or 0, still takes touches). A group counts as
  /// under the point when one of its visible descendants is, and comes right after them.
  static DisplayObject* hitTest(Group& from, float x, float y);
  /// Every such object under the point, topmost first, appended to `out`.
  static void hitTestAll(Group& from, float x, float y, std::vector<DisplayObject*>& out);

  /// A modal layer (the alert): while it is set and alive, only its subtree takes touches.
  Ref<DisplayObject> modal;
  /// Where the focus goes when `modal` opens (inside it; the safe answer of a dialog).
  Ref<DisplayObject> modalFocus;
  /// A panel over the scene that leaves the touches alone: while it is set, alive and visible,
  /// the focus keys move and press only among its subtree's controls.
  Ref<DisplayObject> focusScope;

 private:
  std::shared_ptr<Group> root_;
  Group* persistent_;
  Group* sceneLayer_;
  Group* system_;
  Group* sceneGroup_;
  Group* overlay_;
};

}  // namespace eng
