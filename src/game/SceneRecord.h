#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace lumidor {

class transitionManager;

/// The table handed with every change of scene. Levels write it, the result screen reads it.
/// Absent differs from empty for `subFase` and `sec`.
struct SceneRecord {
  std::optional<std::string> actualPhase;
  std::optional<std::string> nextPhase;
  std::optional<std::string> status;  ///< "happy.png" or "angry.png"
  std::optional<bool> blockBtnNext;
  transitionManager* cancelTransitionManager = nullptr;  ///< the run's registry, when present
  std::optional<std::string> subFase;
  std::optional<int> sec;

  /// What the trace shows: present fields only; the registry as "tm".
  nlohmann::json toJson() const;
};

}  // namespace lumidor
