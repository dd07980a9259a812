/*
 * Fills in the engine options that carry the game's name, version, banner text and icon, leaving
 * the others untouched.
 */
#include "game/desktop/identity.h"

#include "game/config.h"
#include "lumidor/version.h"

namespace lumidor {

void applyIdentity(eng::EngineOptions& options) {
  options.appName = config::kAppId;
  options.windowTitle = config::kGameName;
  options.version = LUMIDOR_VERSION;
  options.bannerTitle = config::kBannerTitle;
  options.windowIcon = "img/app-icon.png";
}

}  // namespace lumidor
