#pragma once

#include <filesystem>
#include <memory>

#include "engine/display/Geometry.h"

struct SDL_Renderer;
struct SDL_Window;

namespace eng {

class Assets;
class Fonts;
class Group;
class Image;
class Stage;
class PhysicsWorld;
class SceneManager;
class Input;

/// What a display object's draw() talks to: SDL_RenderGeometry over a renderer, with the
/// content -> pixel scale folded into every transform (so text is rasterised at the output
/// scale, not upscaled). Engine-internal; the game never calls it.
class RenderContext {
 public:
  RenderContext(SDL_Renderer* renderer, Assets& assets, Fonts& fonts);
  ~RenderContext();
  /// Content -> output pixels (scale and letterbox offset).
  Affine view;
  float pixelScale = 1;
  SDL_Renderer* sdl() const { return renderer_; }
  Assets& assets() { return assets_; }
  Fonts& fonts() { return fonts_; }
  /// Primitives in content coordinates through `t` (already including the parents).
  void fillQuad(const Affine& t, float w, float h, Color top, Color bottom);
  void fillRoundedRect(const Affine& t, float w, float h, float radius, Color c);
  void strokeRect(const Affine& t, float w, float h, float width, Color c);
  void fillEllipse(const Affine& t, float rx, float ry, Color c);
  void strokeEllipse(const Affine& t, float rx, float ry, float width, Color c);
  void line(const Affine& t, Vec2 a, Vec2 b, float width, Color c);
  void image(const Affine& t, float w, float h, const std::string& file, Color tint);
  void placeholder(const Affine& t, float w, float h, float alpha);
  void text(const Affine& t, float w, float h, const std::string& text, float size, bool bold,
            unsigned revision, const void* owner, Color c);

 private:
  struct Cache;
  SDL_Renderer* renderer_;
  Assets& assets_;
  Fonts& fonts_;
  std::unique_ptr<Cache> cache_;
};

/// Draws the stage to a window (letterboxed 480 x 320, resizable) or to an offscreen software
/// surface for screenshots.
class Renderer {
 public:
  /// Offscreen software renderer at `scale` pixels per point (for headless screenshots).
  static std::unique_ptr<Renderer> offscreen(Assets& assets, Fonts& fonts, int scale);
  /// A resizable window of `width` x `height` pixels; null when no video device.
  static std::unique_ptr<Renderer> window(Assets& assets, Fonts& fonts, int width, int height,
                                          const char* title);
  virtual ~Renderer() = default;

  struct Extras {
    const PhysicsWorld* debugBodies = nullptr;  ///< outline every body
    float fadeAlpha = 0;
    const Input* focus = nullptr;
  };
  virtual void render(Stage& stage, const Extras& extras) = 0;
  /// Writes the last rendered frame as PNG. Returns false on failure.
  virtual bool savePng(const std::filesystem::path& file) = 0;
  /// Window pixel -> content point (for mouse and touch input).
  virtual Vec2 toContent(float px, float py) const = 0;
  virtual void toggleFullscreen() {}
};

}  // namespace eng
