#include "engine/display/Assets.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <system_error>

#include "engine/display/PngHeader.h"

namespace eng {
namespace {

bool allOpaque(const SDL_Surface* s) {
  // RGBA32 is R, G, B, A in memory on every platform.
  for (int y = 0; y < s->h; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < s->w; ++x) {
      if (row[4 * x + 3] != 255) return false;
    }
  }
  return true;
}

}  // namespace

Picture::~Picture() {
  if (surface) SDL_FreeSurface(surface);
}

Assets::Assets(std::filesystem::path root, LogFn log)
    : root_(std::move(root)), log_(std::move(log)) {}

Assets::~Assets() = default;

const Picture* Assets::picture(const std::string& file) {
  if (auto it = pictures_.find(file); it != pictures_.end()) return it->second.get();
  std::unique_ptr<Picture> pic;
  const std::filesystem::path full = path(file);
  std::error_code ec;
  std::string refused;
  if (!std::filesystem::is_regular_file(full, ec)) {
    if (log_) log_("missing image: " + file);
  } else if (!pngSizeAcceptable(full, refused)) {
    if (log_) log_("unreadable image: " + file + " (" + refused + ")");
  } else if (SDL_Surface* loaded = IMG_Load(full.string().c_str())) {
    // One pixel layout for every picture, so textures and tests see the same thing.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba) {
      pic = std::make_unique<Picture>();
      pic->surface = rgba;
      pic->pixelWidth = rgba->w;
      pic->pixelHeight = rgba->h;
      pic->opaque = allOpaque(rgba);
    } else if (log_) {
      log_("unreadable image: " + file + " (" + SDL_GetError() + ")");
    }
  } else if (log_) {
    log_("unreadable image: " + file + " (" + IMG_GetError() + ")");
  }
  const Picture* result = pic.get();
  pictures_.emplace(file, std::move(pic));  // a failure is remembered too: one line per file
  return result;
}

}  // namespace eng
