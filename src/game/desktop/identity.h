#pragma once

#include "engine/App.h"

namespace lumidor {

/// Tells the engine who the game is: its preferences folder, window title and icon, version
/// and the house banner's text.
void applyIdentity(eng::EngineOptions& options);

}  // namespace lumidor
