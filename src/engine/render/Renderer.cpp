/*
 * Draws the stage into a memory surface through SDL's software renderer, and works out what size
 * of window fits a display. The factory creates the surface, then a renderer on it, and hands both
 * to an object whose context draws every frame into those same pixels. Saving a PNG reads the
 * surface directly, so before the first render it holds only the black clear.
 */
#include "engine/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "engine/render/FrameDrawer.h"
#include "engine/render/PngFile.h"

namespace eng {
namespace {

/// Draws into a surface through SDL's software renderer: no window, no video device.
class OffscreenRenderer : public Renderer {
 public:
  OffscreenRenderer(SdlSurface surface, SdlRenderer renderer, Assets& assets, Fonts& fonts,
                    int scale)
      : surface_(std::move(surface)),
        renderer_(std::move(renderer)),
        rc_(renderer_.get(), assets, fonts),
        scale_(scale) {
    const auto s = static_cast<float>(scale);
    // No letterbox offset, as the surface is exactly the content times the scale: at scale 2,
    // point (10, 20) lands on pixel (20, 40).
    rc_.view = Affine{s, 0, 0, s, 0, 0};
    rc_.pixelScale = s;
    rc_.outW = surface_->w;
    rc_.outH = surface_->h;
    rc_.waitForPictures = true;
    SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
    SDL_RenderClear(renderer_.get());
  }

  void render(Stage& stage, const Extras& extras) override {
    drawFrame(rc_, stage, extras);
    // SDL may still hold queued draw commands; presenting flushes them into the surface that
    // savePng() reads.
    SDL_RenderPresent(renderer_.get());
    ++drawn_;
  }
  std::uint64_t framesDrawn() const override { return drawn_; }
  std::size_t pictureTextures() const override { return rc_.pictureTextures(); }
  double overdraw() const override { return rc_.overdraw(); }
  bool savePng(const std::filesystem::path& file, std::string& why) override {
    return writePng(*surface_, file, why);
  }
  Vec2 toContent(float px, float py) const override {
    return {px / static_cast<float>(scale_), py / static_cast<float>(scale_)};
  }
  int pixelWidth() const override { return surface_->w; }
  int pixelHeight() const override { return surface_->h; }

 private:
  // Declared in this order so the context's textures go first, then the renderer.
  SdlSurface surface_;
  // Draws into surface_'s pixels without owning them, so the surface must outlive it.
  SdlRenderer renderer_;
  RenderContext rc_;
  int scale_;
  std::uint64_t drawn_ = 0;
};

}  // namespace

std::unique_ptr<Renderer> Renderer::offscreen(Assets& assets, Fonts& fonts, int scale) {
  // Out-of-range scales are pulled in, not refused: 0 becomes 1, 20 becomes 8.
  scale = std::clamp(scale, 1, 8);
  SdlSurface surface(SDL_CreateRGBSurfaceWithFormat(
      0, kContentWidth * scale, kContentHeight * scale, 32, SDL_PIXELFORMAT_RGBA32));
  if (!surface) return nullptr;
  SdlRenderer renderer(SDL_CreateSoftwareRenderer(surface.get()));
  if (!renderer) return nullptr;
  return std::make_unique<OffscreenRenderer>(std::move(surface), std::move(renderer), assets, fonts,
                                             scale);
}

WindowSize fitWindowSize(WindowSize want, WindowSize usable) {
  if (want.width <= usable.width && want.height <= usable.height) return want;
  // An empty size has no shape to keep and would divide by zero below, so `want` comes back
  // unchanged.
  if (want.width <= 0 || want.height <= 0 || usable.width <= 0 || usable.height <= 0) return want;
  // The tighter side decides: 960 x 640 into 800 x 320 gives min(0.83, 0.5) = 0.5, so 480 x 320.
  const double k = std::min(static_cast<double>(usable.width) / want.width,
                            static_cast<double>(usable.height) / want.height);
  // Truncation keeps the result from outgrowing `usable`; the floor of 1 stops a very thin shape
  // from losing a side.
  return {std::max(1, static_cast<int>(want.width * k)),
          std::max(1, static_cast<int>(want.height * k))};
}

}  // namespace eng
