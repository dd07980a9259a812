#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "engine/display/DisplayObject.h"
#include "engine/time/Tweens.h"

namespace lumidor {

/// One registered tween.
struct TransitionEntry {
  eng::Ref<eng::DisplayObject> object;
  eng::TweenParams params;  ///< the caller's, its onComplete replaced by the registry's wrapper
  std::function<void(eng::DisplayObject&)> callerDone;  ///< the caller's own onComplete
  std::optional<eng::TweenId> transition;               ///< empty once the tween has been stopped
  std::uint32_t serial = 0;  ///< unique for the run (ids are reused after a clearing)
};

/// The transition registry `tm`: every tween of the levels and menus goes through it, so that
/// a level can freeze all moving parts at a death and the result screen can clear them.
class transitionManager {
 public:
  explicit transitionManager(eng::Tweens& tweens) : tweens_(tweens) {}

  /// Starts a tween on `object` and registers it under the id `transitionId`; returns that id.
  /// When the tween completes, the caller's onComplete runs first (its entry still registered),
  /// then the entry is forgotten.
  int add(eng::DisplayObject& object, eng::TweenParams params);
  /// Freezes every registered tween where it is and keeps the entries. Returns false when
  /// already frozen (a second freeze before the next clearing does nothing), true otherwise.
  bool pauseAll();
  /// Stops every registered tween; unless `keep`, forgets every entry, and resets `goingOn`,
  /// `transitionId` and `paused`. Returns false when no tween is registered (then only
  /// `paused` is reset, unless `keep`), true otherwise.
  bool cancelAll(bool keep = false);
  /// Room for `count` registered tweens at once (entries and the engine's tweens), so a
  /// scene's tweens allocate nothing when they start.
  void reserve(std::size_t count);

  int goingOn = 0;       ///< registered tweens that have not completed
  int transitionId = 1;  ///< the id the next add gives
  std::map<int, TransitionEntry> db;
  bool paused = false;  ///< true between a pauseAll and the next cancelAll

 private:
  void complete(int id, std::uint32_t serial, eng::DisplayObject& obj);
  eng::Tweens& tweens_;
  std::uint32_t nextSerial_ = 1;
  /// Entries' nodes kept from completed tweens: a chain of tweens (one link starting the next)
  /// reuses them instead of allocating one per link.
  std::vector<std::map<int, TransitionEntry>::node_type> spare_;
};

}  // namespace lumidor
