#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cstdint>

#include "engine/display/Assets.h"
#include "engine/render/FrameDrawer.h"
#include "engine/render/PngFile.h"
#include "engine/render/Renderer.h"

namespace eng {
namespace {

/// Keeps SDL's video subsystem up for as long as the window lives, when we started it.
struct VideoGuard {
  bool owned = false;
  VideoGuard() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) owned = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  }
  ~VideoGuard() {
    if (owned) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  VideoGuard(const VideoGuard&) = delete;
  VideoGuard& operator=(const VideoGuard&) = delete;
  bool ready() const { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }
};

/// A resizable window. The 480 x 320 content is scaled to fit and centred; nothing is clipped,
/// so art that reaches past the content edge shows in the bars.
class WindowRenderer : public Renderer {
 public:
  WindowRenderer(std::unique_ptr<VideoGuard> video, SdlWindow window, SdlRenderer renderer,
                 Assets& assets, Fonts& fonts)
      : video_(std::move(video)),
        window_(std::move(window)),
        renderer_(std::move(renderer)),
        rc_(renderer_.get(), assets, fonts) {
    SDL_AddEventWatch(&WindowRenderer::watch, this);
  }
  ~WindowRenderer() override { SDL_DelEventWatch(&WindowRenderer::watch, this); }
  WindowRenderer(const WindowRenderer&) = delete;
  WindowRenderer& operator=(const WindowRenderer&) = delete;

  void render(Stage& stage, const Extras& extras) override {
    layout();
    lastStage_ = &stage;
    lastExtras_ = extras;
    // A frame that shows exactly what the window shows already is neither drawn nor
    // presented: the idle menu costs next to nothing. The window system keeps the picture;
    // an expose or resize asks for a fresh one.
    rc_.assets().update();
    const std::uint64_t signature = frameSignature(rc_, stage, extras);
    const bool stale = stale_.exchange(false) || rc_.picturesPending();
    if (!stale && drawn_ > 0 && signature == shown_) return rc_.skippedFrame();
    // The first frame shows the pictures asked for before the window opened; they have been
    // decoding while it did.
    rc_.waitForPictures = drawn_ == 0;
    drawFrame(rc_, stage, extras);
    rc_.waitForPictures = false;
    SDL_RenderPresent(renderer_.get());
    shown_ = signature;
    ++drawn_;
    if (rc_.picturesPending()) stale_ = true;
  }

  std::uint64_t framesDrawn() const override { return drawn_; }
  void invalidate() override { stale_ = true; }
  std::size_t pictureTextures() const override { return rc_.pictureTextures(); }
  double overdraw() const override { return rc_.overdraw(); }
  bool picturesPending() const override { return rc_.picturesPending(); }

  bool savePng(const std::filesystem::path& file, std::string& why) override {
    if (!lastStage_) {
      why = "nothing drawn yet";
      return false;
    }
    // The presented buffer cannot be read back reliably: draw the frame again, read, and let
    // the next frame replace it.
    layout();
    drawFrame(rc_, *lastStage_, lastExtras_);
    const int w = pixelWidth(), h = pixelHeight();
    SdlSurface shot(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    if (!shot || SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_RGBA32,
                                      shot->pixels, shot->pitch) != 0) {
      why = SDL_GetError();
      return false;
    }
    return writePng(*shot, file, why);
  }

  Vec2 toContent(float px, float py) const override {
    int winW = 0, winH = 0;
    SDL_GetWindowSize(window_.get(), &winW, &winH);
    const Fit fit = fitted();
    // Mouse events come in window coordinates; high-DPI outputs have more pixels than that.
    const float kx = winW > 0 ? static_cast<float>(fit.outW) / static_cast<float>(winW) : 1.0f;
    const float ky = winH > 0 ? static_cast<float>(fit.outH) / static_cast<float>(winH) : 1.0f;
    return {(px * kx - fit.box.offsetX) / fit.box.scale,
            (py * ky - fit.box.offsetY) / fit.box.scale};
  }

  void toggleFullscreen() override {
    setWindowMode(WindowMode{!isFullscreen(), windowedW_, windowedH_});
  }

  bool setIcon(const std::filesystem::path& png) override {
    SDL_Surface* icon = IMG_Load(png.string().c_str());
    if (!icon) return false;
    SDL_SetWindowIcon(window_.get(), icon);  // SDL keeps its own copy of the pixels
    SDL_FreeSurface(icon);
    return true;
  }

  void setWindowMode(const WindowMode& mode) override {
    stale_ = true;
    if (mode.fullscreen) {
      enterFullscreen();
      return;
    }
    const bool wasFull = isFullscreen();
    if (wasFull) SDL_SetWindowFullscreen(window_.get(), 0);
    int w = 0, h = 0;
    SDL_GetWindowSize(window_.get(), &w, &h);
    const WindowSize fit = fittedSize(mode.width, mode.height, usableBounds());
    // SDL may believe the window is the desktop's size after fullscreen: set it again.
    if (w != fit.width || h != fit.height) {
      SDL_SetWindowSize(window_.get(), fit.width, fit.height);
      const int display = std::max(SDL_GetWindowDisplayIndex(window_.get()), 0);
      SDL_SetWindowPosition(window_.get(),
                            static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(display)),
                            static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(display)));
    }
    windowedW_ = fit.width;
    windowedH_ = fit.height;
  }

  std::optional<WindowMode> windowMode() const override {
    if (isFullscreen()) return WindowMode{true, windowedW_, windowedH_};
    int w = 0, h = 0;
    SDL_GetWindowSize(window_.get(), &w, &h);
    return WindowMode{false, w, h};
  }

  std::optional<WindowSize> usableSize() const override {
    const std::optional<SDL_Rect> r = usableBounds();
    if (!r) return std::nullopt;
    return WindowSize{r->w, r->h};
  }

  int pixelWidth() const override { return fitted().outW; }
  int pixelHeight() const override { return fitted().outH; }

 private:
  struct Fit {
    int outW = kContentWidth, outH = kContentHeight;
    Letterbox box;
  };

  bool isFullscreen() const {
    return (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
           SDL_WINDOW_FULLSCREEN_DESKTOP;
  }

  void rememberWindowedSize() {
    if (isFullscreen()) return;
    SDL_GetWindowSize(window_.get(), &windowedW_, &windowedH_);
  }

  void enterFullscreen() {
    if (isFullscreen()) return;
    rememberWindowedSize();
    // With no window manager nothing resizes a fullscreen window, while SDL lays the picture
    // out for the whole display: the window covers the display itself first.
    const int display = SDL_GetWindowDisplayIndex(window_.get());
    SDL_Rect r;
    if (display >= 0 && SDL_GetDisplayBounds(display, &r) == 0) {
      SDL_SetWindowPosition(window_.get(), r.x, r.y);
      SDL_SetWindowSize(window_.get(), r.w, r.h);
    }
    SDL_SetWindowFullscreen(window_.get(), SDL_WINDOW_FULLSCREEN_DESKTOP);
  }

  /// Where a window may lie on its display (without panels and docks), if known.
  std::optional<SDL_Rect> usableBounds() const {
    const int display = SDL_GetWindowDisplayIndex(window_.get());
    SDL_Rect r;
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &r) != 0 || r.w <= 0 || r.h <= 0)
      return std::nullopt;
    return r;
  }

  static WindowSize fittedSize(int w, int h, const std::optional<SDL_Rect>& usable) {
    WindowSize s{std::max(w, 1), std::max(h, 1)};
    if (usable) s = fitWindowSize(s, WindowSize{usable->w, usable->h});
    return s;
  }

  Fit fitted() const {
    Fit f;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_.get(), &w, &h) == 0 && w > 0 && h > 0) {
      f.outW = w;
      f.outH = h;
    }
    f.box = letterbox(f.outW, f.outH);
    return f;
  }

  void layout() {
    const Fit f = fitted();
    const Letterbox b = f.box;
    rc_.view = Affine{b.scale, 0, 0, b.scale, b.offsetX, b.offsetY};
    rc_.pixelScale = b.scale;
    rc_.outW = f.outW;
    rc_.outH = f.outH;
  }

  // Runs inside SDL's event pump: a window event that loses or resizes the picture.
  static int SDLCALL watch(void* self, SDL_Event* e) {
    auto* r = static_cast<WindowRenderer*>(self);
    bool lost = e->type == SDL_RENDER_TARGETS_RESET || e->type == SDL_RENDER_DEVICE_RESET;
    if (e->type == SDL_WINDOWEVENT && e->window.windowID == SDL_GetWindowID(r->window_.get())) {
      switch (e->window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          lost = true;
          break;
        default:
          break;
      }
    }
    if (lost) r->stale_ = true;
    return 1;
  }

  // Destroyed in reverse: textures, renderer, window, then the video subsystem.
  std::unique_ptr<VideoGuard> video_;
  SdlWindow window_;
  SdlRenderer renderer_;
  RenderContext rc_;
  Stage* lastStage_ = nullptr;
  Extras lastExtras_;
  std::uint64_t shown_ = 0;  // signature of the frame on screen
  std::uint64_t drawn_ = 0;
  std::atomic<bool> stale_{true};
  int windowedW_ = 960, windowedH_ = 640;  // the size a fullscreen window goes back to
};

}  // namespace

std::unique_ptr<Renderer> Renderer::window(Assets& assets, Fonts& fonts, int width, int height,
                                           const char* title) {
  auto video = std::make_unique<VideoGuard>();
  if (!video->ready()) return nullptr;
  SdlWindow window(SDL_CreateWindow(title ? title : "", SDL_WINDOWPOS_CENTERED,
                                    SDL_WINDOWPOS_CENTERED, std::max(width, 1), std::max(height, 1),
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
  if (!window) return nullptr;
  SDL_SetWindowMinimumSize(window.get(), kContentWidth / 2, kContentHeight / 2);
  SdlRenderer renderer(
      SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
  if (!renderer) renderer.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE));
  if (!renderer) return nullptr;
  assets.setBackgroundDecoding(true);  // entering a scene never waits for its pictures
  return std::make_unique<WindowRenderer>(std::move(video), std::move(window), std::move(renderer),
                                          assets, fonts);
}

}  // namespace eng
