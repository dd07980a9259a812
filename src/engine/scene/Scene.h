#pragma once

namespace eng {

class Group;

/// What a scene module offers the scene manager.
class Scene {
 public:
  virtual ~Scene() = default;
  /// Builds the scene into `group`; `overlay` is its HUD layer above it. Both are removed,
  /// with every body in them, when the scene is left.
  virtual void create(Group& group, Group& overlay) = 0;
  /// Runs when the scene is left, before its groups go (and before the incoming create).
  virtual void clean() = 0;
};

}  // namespace eng
