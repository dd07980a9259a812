// The window's mode: what the game asks for, and what the player makes of it.
#include <SDL.h>

#include <nlohmann/json.hpp>

#include "engine/App.h"
#include "engine/render/Renderer.h"
#include "engine/system/Trace.h"

namespace eng {

namespace {
constexpr std::uint32_t kSettleMs = 500;  // a drag reports once, when it ends
}  // namespace

// Storing the mode before the renderer applies it lets the next watchWindow() find no difference
// if the renderer reports exactly this mode, so the game's own request isn't taken for the
// player's. It also drops a player change still waiting to be reported.
void Engine::setWindowMode(const WindowMode& mode) {
  windowMode_ = mode;
  windowMoving_ = false;
  trace.event("window",
              {{"fullscreen", mode.fullscreen}, {"width", mode.width}, {"height", mode.height}});
  if (renderer_) renderer_->setWindowMode(mode);
}

std::optional<WindowSize> Engine::usableWindowSize() const {
  return renderer_ ? renderer_->usableSize() : std::nullopt;
}

void Engine::watchWindow() {
  if (!renderer_) return;
  const std::optional<WindowMode> now = renderer_->windowMode();
  if (!now) return;
  const std::uint32_t ticks = SDL_GetTicks();
  // Each further change restarts the wait: changes seen at 1000 and 1300 ms are reported by the
  // first call at 1800 or later.
  if (*now != windowMode_) {
    windowMode_ = *now;
    windowMoving_ = true;
    windowMovedAt_ = ticks;
    return;
  }
  // Unsigned subtraction keeps the elapsed time right when the tick counter wraps.
  if (!windowMoving_ || ticks - windowMovedAt_ < kSettleMs) return;
  windowMoving_ = false;
  trace.event("window", {{"fullscreen", windowMode_.fullscreen},
                         {"width", windowMode_.width},
                         {"height", windowMode_.height},
                         {"byPlayer", true}});
  if (onWindowChanged) onWindowChanged(windowMode_);
}

}  // namespace eng
