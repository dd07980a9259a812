/*
 * Writes a key only for fields that are set: an empty subFase or a sec of 0 still gets one.
 */
#include "game/SceneRecord.h"

#include <nlohmann/json.hpp>

namespace lumidor {

nlohmann::json SceneRecord::toJson() const {
  nlohmann::json j = nlohmann::json::object();
  if (actualPhase) j["actualPhase"] = *actualPhase;
  if (nextPhase) j["nextPhase"] = *nextPhase;
  if (status) j["status"] = *status;
  if (blockBtnNext) j["blockBtnNext"] = *blockBtnNext;
  if (cancelTransitionManager) j["cancelTransitionManager"] = "tm";
  if (subFase) j["subFase"] = *subFase;
  if (sec) j["sec"] = *sec;
  return j;
}

}  // namespace lumidor
