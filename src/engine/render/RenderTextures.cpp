#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/display/Assets.h"
#include "engine/display/Text.h"
#include "engine/render/RenderCache.h"
#include "engine/render/Renderer.h"

namespace eng {
namespace {

// A text texture unused for this many frames is dropped (its object is gone or hidden).
constexpr std::uint64_t kTextTtlFrames = 90;
// A picture texture undrawn this long is dropped (its scene was left); drawn again, it is
// decoded and made again.
constexpr std::uint64_t kPictureTtlFrames = 300;
// Texture bytes one frame may make (one picture always goes): big scenery arrives over a few
// frames instead of stalling one.
constexpr std::size_t kUploadBytesPerFrame = 8u << 20;
enum class Kind : int { Image = 100, Text };

}  // namespace

void RenderContext::endFrame() {
  flush();
  dropUnused();
}

void RenderContext::skippedFrame() {
  ++cache_->frame;
  dropUnused();
}

void RenderContext::dropUnused() {
  auto& texts = cache_->texts;
  if (cache_->frame % 30 != 0) return;
  // A scene's pictures go with it, a little later: a retry from the result screen finds them.
  auto& pictures = cache_->pictures;
  for (auto it = pictures.begin(); it != pictures.end();) {
    if (cache_->frame - it->second.lastUsed > kPictureTtlFrames) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = pictures.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = texts.begin(); it != texts.end();) {
    if (cache_->frame - it->second.lastUsed > kTextTtlFrames) {
      SDL_DestroyTexture(it->second.texture);
      it = texts.erase(it);
    } else {
      ++it;
    }
  }
}

void RenderContext::image(const Affine& t, float w, float h, const Picture& picture, Color tint) {
  auto& c = *cache_;
  const float hw = w / 2, hh = h / 2;
  if (culled(t, {-hw, -hh, hw, hh}, 1)) return;
  auto it = c.pictures.find(&picture);
  bool ready = picture.ready.load(std::memory_order_acquire);
  if (!ready && waitForPictures && !c.signing) {
    assets_.waitForDecodes();
    ready = true;
  }
  if (c.signing) {
    const bool shown = it != c.pictures.end() || (ready && picture.failed);
    if (!shown) c.picturesPending = true;
    if (it != c.pictures.end()) it->second.lastUsed = c.frame;  // on screen, drawn or not
    return c.signAll(Kind::Image, c.m, w, h, &picture, tint, shown);
  }
  if (it == c.pictures.end()) {
    if (!ready) {
      c.picturesPending = true;  // decoding in the background: drawn once it is there
      return;
    }
    const std::size_t bytes = static_cast<std::size_t>(picture.pixelWidth) *
                              static_cast<std::size_t>(picture.pixelHeight) * 4;
    if (!waitForPictures && c.uploadedBytes > 0 && c.uploadedBytes + bytes > kUploadBytesPerFrame) {
      c.picturesPending = true;  // one frame makes only so many textures
      return;
    }
    SDL_Surface* pixels = picture.failed ? nullptr : assets_.pixels(picture);
    SDL_Texture* made = pixels ? SDL_CreateTextureFromSurface(renderer_, pixels) : nullptr;
    if (made) {
      SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(made, SDL_ScaleModeLinear);
      assets_.releasePixels(picture);  // the texture has them now
      c.uploadedBytes += bytes;
    }
    it = c.pictures.emplace(&picture, Cache::PictureEntry{made, 0}).first;
  }
  it->second.lastUsed = c.frame;
  SDL_Texture* tex = it->second.texture;
  if (!tex) return placeholder(t, w, h, tint.a / 255.0f);
  const bool blended = !picture.opaque || tint.a != 255;
  // m = rotation x scale: the first column gives the angle and x scale, the second (against
  // the turned y axis) the y scale, negative when flipped.
  const Affine& m = c.m;
  const float sx = std::sqrt(m.a * m.a + m.b * m.b);
  if (!(sx > 1e-6f)) return;
  const float cs = m.a / sx, sn = m.b / sx;
  const float sy = -sn * m.c + cs * m.d;
  const bool skewed = std::fabs(m.a * m.c + m.b * m.d) > 1e-3f * sx * std::fabs(sy);
  const bool upright = std::fabs(sn) < 1e-6f && cs > 0 && sy > 0;
  if (skewed || (software_ && !upright)) {
    // SDL's software renderer turns a copy through scratch surfaces: geometry is cheaper.
    return imageGeometry(w, h, tex, blended, tint);
  }
  flush();
  SDL_SetTextureBlendMode(tex, blended ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(tex, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(tex, tint.a);
  const float dw = sx * w, dh = std::fabs(sy) * h;
  const SDL_FRect dst{m.tx - dw / 2, m.ty - dh / 2, dw, dh};
  if (upright) {
    SDL_RenderCopyF(renderer_, tex, nullptr, &dst);
  } else {
    const double degrees =
        std::atan2(static_cast<double>(sn), static_cast<double>(cs)) * 180.0 / std::numbers::pi;
    SDL_RenderCopyExF(renderer_, tex, nullptr, &dst, degrees, nullptr,
                      sy < 0 ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
  }
}

void RenderContext::imageGeometry(float w, float h, SDL_Texture* texture, bool blended,
                                  Color tint) {
  auto& c = *cache_;
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  begin(texture, blended);
  const float hw = w / 2, hh = h / 2;
  c.vertex({-hw, -hh}, tint, {0, 0});
  c.vertex({hw, -hh}, tint, {1, 0});
  c.vertex({hw, hh}, tint, {1, 1});
  c.vertex({-hw, hh}, tint, {0, 1});
  for (int i : {0, 1, 2, 0, 2, 3}) c.index(i);
}

void RenderContext::text(const Affine& t, const Text& txt, Color col) {
  auto& c = *cache_;
  const int pixelSize = std::max(1, static_cast<int>(std::lround(txt.size() * pixelScale)));
  // The measured box, with room for a texture a little larger than the measure.
  const float pw = txt.width() / 2 + 2, ph = txt.height() / 2 + 2;
  if (culled(t, {-pw, -ph, pw, ph}, 2)) return;
  if (c.signing) {
    if (auto e = c.texts.find(&txt); e != c.texts.end()) e->second.lastUsed = c.frame;
    c.signAll(Kind::Text, c.m, pixelSize, txt.bold(), txt.size(), col);
    return c.sign(txt.text().data(), txt.text().size());
  }
  Cache::TextEntry& e = c.texts[&txt];
  e.lastUsed = c.frame;
  const bool fresh = e.texture && e.revision == txt.revision() && e.pixelSize == pixelSize &&
                     e.bold == txt.bold() && e.text == txt.text();
  if (!fresh) {
    e.revision = txt.revision();
    e.pixelSize = pixelSize;
    e.bold = txt.bold();
    e.text = txt.text();
    TTF_Font* font = fonts_.font(pixelSize, txt.bold());
    SDL_Surface* s = nullptr;
    if (font && !e.text.empty()) {
      const SDL_Color white{255, 255, 255, 255};
      s = e.text.find('\n') == std::string::npos
              ? TTF_RenderUTF8_Blended(font, e.text.c_str(), white)
              : TTF_RenderUTF8_Blended_Wrapped(font, e.text.c_str(), white, 0);
    }
    Uint32 format = 0;
    int tw = 0, th = 0;
    if (s && e.texture && SDL_QueryTexture(e.texture, &format, nullptr, &tw, &th) == 0 &&
        format == s->format->format && tw == s->w && th == s->h) {
      SDL_UpdateTexture(e.texture, nullptr, s->pixels, s->pitch);  // same size: reuse it
    } else {
      if (e.texture) SDL_DestroyTexture(e.texture);
      e.texture = s ? SDL_CreateTextureFromSurface(renderer_, s) : nullptr;
      if (e.texture) {
        SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
      }
    }
    e.texW = s ? s->w : 0;
    e.texH = s ? s->h : 0;
    if (s) SDL_FreeSurface(s);
  }
  if (!e.texture) return;
  // The texture is rasterised at pixelSize; one texel is size/pixelSize points.
  const float k = txt.size() / static_cast<float>(pixelSize);
  const float hw = static_cast<float>(e.texW) * k / 2, hh = static_cast<float>(e.texH) * k / 2;
  c.m = view * t;
  const bool oneToOne = std::fabs(c.m.a * k - 1) < 1e-3f && std::fabs(c.m.d * k - 1) < 1e-3f &&
                        std::fabs(c.m.b) < 1e-6f && std::fabs(c.m.c) < 1e-6f;
  if (oneToOne) {
    // Texels on whole pixels, so upright text stays crisp.
    const Vec2 corner = c.m.apply({-hw, -hh});
    c.m.tx += std::round(corner.x) - corner.x;
    c.m.ty += std::round(corner.y) - corner.y;
  }
  SDL_SetTextureColorMod(e.texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(e.texture, 255);
  begin(e.texture, true);
  c.vertex({-hw, -hh}, col, {0, 0});
  c.vertex({hw, -hh}, col, {1, 0});
  c.vertex({hw, hh}, col, {1, 1});
  c.vertex({-hw, hh}, col, {0, 1});
  for (int i : {0, 1, 2, 0, 2, 3}) c.index(i);
}
}  // namespace eng
