#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "engine/display/Geometry.h"
#include "engine/render/WindowMode.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;
struct SDL_FRect;
struct SDL_Window;

namespace eng {

class Assets;
class Fonts;
class DisplayObject;
class Group;
class Image;
class Text;
struct Picture;
struct TileMask;
struct PixelBox;
class Stage;
class PhysicsWorld;
class SceneManager;
class Input;

/// What a display object's draw() talks to: plain copies for pictures and batched
/// SDL_RenderGeometry for shapes and text, with the content -> pixel scale folded into every
/// transform (so text is rasterised at the output scale, not upscaled). Engine-internal; the
/// game never calls it.
///
/// Every primitive takes `t`, the object's full content transform (parents included), and
/// draws in the object's local coordinates centred on (0, 0). Colours carry the alpha already
/// multiplied through the parents. A primitive wholly outside the output is skipped. Vertex
/// buffers, unit outlines and textures are reused from frame to frame.
///
/// Between beginSignature() and endSignature() nothing is drawn: every primitive that would
/// be seen only adds its inputs to a fingerprint, so a window can tell a frame that changes
/// nothing and skip it.
class RenderContext {
 public:
  RenderContext(SDL_Renderer* renderer, Assets& assets, Fonts& fonts);
  ~RenderContext();
  RenderContext(const RenderContext&) = delete;
  RenderContext& operator=(const RenderContext&) = delete;

  /// Content -> output pixels (scale and letterbox offset).
  Affine view;
  /// Output pixels per content point (text is rasterised at size x pixelScale).
  float pixelScale = 1;
  /// Output size in pixels; primitives wholly outside it are not drawn (0: no culling).
  int outW = 0, outH = 0;
  /// Screenshots wait for pictures still decoding; a window draws them when they come.
  bool waitForPictures = false;
  /// The focused object: its ring is drawn right after it, so whatever lies above it (a
  /// dialog's dim layer, the leaderboard) covers the ring too. Null: no ring.
  const DisplayObject* focusRing = nullptr;
  /// Objects left out of this frame (the on-screen controls while keys are in use).
  const std::vector<const DisplayObject*>* skipped = nullptr;
  bool skips(const DisplayObject& obj) const {
    return skipped && std::find(skipped->begin(), skipped->end(), &obj) != skipped->end();
  }
  SDL_Renderer* sdl() const { return renderer_; }
  Assets& assets() { return assets_; }
  Fonts& fonts() { return fonts_; }

  /// Bracket one frame: text textures not used for a while are dropped at the end.
  void beginFrame();
  void endFrame();
  /// In place of a frame a window did not draw: textures still age.
  void skippedFrame();
  /// Draws what is batched so far (before a call that goes to SDL directly).
  void flush();
  /// True when a picture of the last pass could not be drawn yet (its pixels are still being
  /// decoded, or this frame's upload budget was spent): draw the next frame too.
  bool picturesPending() const;
  /// Picture textures held now.
  std::size_t pictureTextures() const;
  /// Bracket a pass that only records where each primitive lands, ahead of drawing the same
  /// frame: what opaque parts in front wholly hide is then left out.
  void beginPlan();
  void endPlan();
  /// Pixels the last frame asked to fill (copies, shapes, text; not the clear), over the
  /// output's area: 1 when each pixel is written once.
  double overdraw() const;
  /// Bracket a pass that only fingerprints the frame (see above).
  void beginSignature();
  std::uint64_t endSignature();

  /// A w x h box centred on (0, 0), coloured from `top` to `bottom`.
  void fillQuad(const Affine& t, float w, float h, Color top, Color bottom);
  void fillRoundedRect(const Affine& t, float w, float h, float radius, Color top, Color bottom);
  void fillEllipse(const Affine& t, float rx, float ry, Color top, Color bottom);
  /// Outlines centred on the shape's edge, `width` points wide.
  void strokeRect(const Affine& t, float w, float h, float width, Color c);
  void strokeRoundedRect(const Affine& t, float w, float h, float radius, float width, Color c);
  void strokeEllipse(const Affine& t, float rx, float ry, float width, Color c);
  /// A straight closed or open polyline of local points (`closed` joins the last to the first).
  void strokePolyline(const Affine& t, const Vec2* points, int count, bool closed, float width,
                      Color c);
  void line(const Affine& t, Vec2 a, Vec2 b, float width, Color c);
  /// A picture stretched over w x h points, modulated by `tint` (alpha included).
  void image(const Affine& t, float w, float h, const Picture& picture, Color tint);
  /// The missing-image look: a magenta/black checker with a cross, w x h points.
  void placeholder(const Affine& t, float w, float h, float alpha);
  /// A text object rasterised at the output scale, centred on its box.
  void text(const Affine& t, const Text& text, Color c);
  /// Covers the whole output (letterbox bars included).
  void fillOutput(Color c);

 private:
  struct Cache;
  void outlineRoundedRect(float w, float h, float radius, int perCorner);
  void outlineEllipse(float rx, float ry, int segments);
  void fillOutline(float h, Color top, Color bottom);
  int segmentsFor(const Affine& t, float radius) const;
  void dropUnused();
  /// Sets the view x object transform; true when the local box (grown by `pad` pixels) misses
  /// the output.
  bool culled(const Affine& t, const Bounds& local, float pad);
  /// Starts a primitive drawn with `texture` (null: colour only), blended or not.
  void begin(SDL_Texture* texture, bool blended);
  void imageGeometry(float w, float h, SDL_Texture* texture, bool blended, Color tint);
  /// The shown tiles of a picture whose others are hidden, row by row in runs.
  void imageTiles(SDL_Texture* texture, const TileMask& tiles, const SDL_FRect& dst);
  void copy(SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect& dst);
  /// The upright box (c.m set) drawn only within each of `parts`.
  void fillClipped(const PixelBox* parts, std::size_t n, float w, float h, Color top, Color bottom,
                   bool blended);
  /// Plan pass: an opaque shape filled around a circle of `radius` hides what it covers.
  void planCore(float radius, Color top, Color bottom);
  /// Plan pass: the picture just recorded is laid out by tiles (c.m set).
  void planPicture(float w, float h, const TileMask& tiles, Color tint);
  /// The bodies of the primitives above, once culled (c.m set).
  void strokeOutline(const Vec2* points, int count, bool closed, float width, Color c);
  void drawPlaceholder(float w, float h, float alpha);
  /// Draws a text of digits alone from the digit atlas of its size (c.m already set); false
  /// when there is no atlas (the text is rasterised whole instead).
  bool digitText(const Text& text, int pixelSize, Color c);

  SDL_Renderer* renderer_;
  Assets& assets_;
  Fonts& fonts_;
  std::unique_ptr<Cache> cache_;
  bool software_ = false;  // SDL's software renderer: turned copies go through geometry
};

/// The focus ring around `obj` (drawn by Group::draw right after the focused object).
void drawFocusRing(RenderContext& rc, const DisplayObject& obj);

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
    float fadeAlpha = 0;                        ///< 0..1 black cover over everything
    /// Its focused object gets the ring while keys are in use; its hidden controls are skipped.
    const Input* focus = nullptr;
  };
  /// Clears to black, draws the stage's root, then the extras; a window presents the frame.
  virtual void render(Stage& stage, const Extras& extras) = 0;
  /// Writes the last rendered frame as PNG (a window draws it again to read it back).
  /// Returns false on failure (nothing rendered yet, or the file cannot be written), with the
  /// reason in `why`.
  virtual bool savePng(const std::filesystem::path& file, std::string& why) = 0;
  /// Window coordinates (as SDL mouse events give them) -> content point.
  virtual Vec2 toContent(float px, float py) const = 0;
  /// Switches a window between windowed and desktop fullscreen; nothing offscreen.
  virtual void toggleFullscreen() {}
  /// Gives a window the picture in `png` as its icon (taskbars and window switchers show
  /// it). False when the file does not decode; nothing offscreen.
  virtual bool setIcon(const std::filesystem::path& png) {
    (void)png;
    return false;
  }
  /// The next render draws even if nothing changed on screen (a benchmark's fair frame).
  virtual void invalidate() {}
  /// Frames actually drawn (a window skips a frame that changes nothing on screen).
  virtual std::uint64_t framesDrawn() const { return 0; }
  /// Puts a window in that mode at once; nothing offscreen.
  virtual void setWindowMode(const WindowMode&) {}
  /// The window as it stands (a fullscreen window reports the size it goes back to); nothing
  /// offscreen.
  virtual std::optional<WindowMode> windowMode() const { return std::nullopt; }
  /// The room a window has on its display (panels and docks left out); nothing offscreen.
  virtual std::optional<WindowSize> usableSize() const { return std::nullopt; }
  /// Pixels the last frame drawn asked to fill over the output's area (see RenderContext).
  virtual double overdraw() const { return 0; }
  /// Picture textures held now (a scene's go some seconds after it is left).
  virtual std::size_t pictureTextures() const { return 0; }
  /// True when the last frame drawn lacked a picture still decoding or waiting its upload.
  virtual bool picturesPending() const { return false; }
  /// Output size in pixels.
  virtual int pixelWidth() const = 0;
  virtual int pixelHeight() const = 0;
};

}  // namespace eng
