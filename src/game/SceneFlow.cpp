/*
 * Asks the scene manager for a change and stores its record only if accepted, so a refusal leaves
 * the earlier pending record.
 */
#include "game/SceneFlow.h"

#include <nlohmann/json.hpp>

#include "engine/scene/SceneManager.h"

namespace lumidor {

bool SceneFlow::gotoScene(const std::string& name, std::shared_ptr<SceneRecord> record,
                          eng::SceneEffect effect) {
  nlohmann::json shown = record ? record->toJson() : nlohmann::json(nullptr);
  if (!scenes_.gotoScene(name, effect, std::move(shown))) return false;
  pending_ = std::move(record);
  return true;
}

}  // namespace lumidor
