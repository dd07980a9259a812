#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>

#include "engine/render/Renderer.h"

namespace eng {

inline constexpr int kContentWidth = 480;
inline constexpr int kContentHeight = 320;

struct SdlDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
  void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
  void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
using SdlSurface = std::unique_ptr<SDL_Surface, SdlDeleter>;
using SdlRenderer = std::unique_ptr<SDL_Renderer, SdlDeleter>;
using SdlWindow = std::unique_ptr<SDL_Window, SdlDeleter>;

/// How the 480 x 320 content fits an output of outW x outH pixels: scaled to fit, centred.
struct Letterbox {
  float scale = 1, offsetX = 0, offsetY = 0;
};
Letterbox letterbox(int outW, int outH);

/// The part of a frame both renderers share: clear, the stage, then the extras (body outlines,
/// focus highlight, fade). Engine-internal.
void drawFrame(RenderContext& rc, Stage& stage, const Renderer::Extras& extras);

/// A fingerprint of what drawFrame would show (equal when nothing visible changed).
std::uint64_t frameSignature(RenderContext& rc, Stage& stage, const Renderer::Extras& extras);

/// Outlines every body of the world (sensors in their own colour).
void drawBodies(RenderContext& rc, const PhysicsWorld& world);

}  // namespace eng
