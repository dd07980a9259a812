#include "engine/EngineServices.h"

#include <iostream>
#include <nlohmann/json.hpp>

namespace eng {

// The log functions handed out here call this object, never the Engine: its references to
// the services are bound only once all of them exist.
Engine::Services::Services(const EngineOptions& options)
    : quiet(options.quiet),
      assets(options.assetDir, [this](const std::string& s) { log(s); }),
      fonts([this](const std::string& s) { log(s); }, options.headless),
      scenes(stage, events, timers, tweens, input, trace, [this](const std::string& s) { log(s); }),
      platform(options.dataDir.empty()
                   ? Platform::defaultDocumentsDir(options.appName, documentsNotices)
                   : options.dataDir,
               trace, options.headless, [this](const std::string& s) { log(s); }),
      random(options.seed),
      alert(display, stage, trace),
      banner(display, stage.system(), platform, trace),
      leaderboard(display, stage, platform, trace, [this](const std::string& s) { log(s); }) {}

void Engine::Services::log(const std::string& text) {
  if (!quiet) std::cerr << text << std::endl;
  trace.event("log", {{"text", text}});
}

}  // namespace eng
