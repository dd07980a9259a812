/*
 * Reads the engine's trace by event name; console lines are the "text" of its "log" events, empty
 * where one has none.
 */
#include "TestGame.h"

#include <nlohmann/json.hpp>

#include "engine/system/Trace.h"

namespace lumidor::test {

std::vector<nlohmann::json> TestGame::trace(const std::string& name) const {
  return engine_->trace.named(name);
}

std::vector<std::string> TestGame::logLines() const {
  std::vector<std::string> lines;
  for (const auto& e : engine_->trace.named("log")) lines.push_back(e.value("text", ""));
  return lines;
}

}  // namespace lumidor::test
