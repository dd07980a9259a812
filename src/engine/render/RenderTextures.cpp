#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/display/Assets.h"
#include "engine/display/Text.h"
#include "engine/render/FillArea.h"
#include "engine/render/RenderCache.h"
#include "engine/render/Renderer.h"

namespace eng {
namespace {

// A text texture unused for this many frames is dropped (its object is gone or hidden).
constexpr std::uint64_t kTextTtlFrames = 90;
// A picture texture undrawn this long is dropped (its scene was left); drawn again, it is
// decoded and made again.
constexpr std::uint64_t kPictureTtlFrames = 300;
// Texture bytes one frame may make (one picture always goes): a scrolling level's scenery
// (about 50 MB, decoded ahead on the map) is all on screen by the second frame, and no frame
// stalls on the whole of it.
constexpr std::size_t kUploadBytesPerFrame = 32u << 20;
enum class Kind : int { Image = 100, Text };

/// Text drawn one texel to one pixel sits on whole pixels, so upright text stays crisp. `k` is
/// points per texel, the box is 2hw x 2hh points centred on the object.
void snapTexels(Affine& m, float k, float hw, float hh) {
  const bool oneToOne = std::fabs(m.a * k - 1) < 1e-3f && std::fabs(m.d * k - 1) < 1e-3f &&
                        std::fabs(m.b) < 1e-6f && std::fabs(m.c) < 1e-6f;
  if (!oneToOne) return;
  const Vec2 corner = m.apply({-hw, -hh});
  m.tx += std::round(corner.x) - corner.x;
  m.ty += std::round(corner.y) - corner.y;
}

}  // namespace

void RenderContext::endFrame() {
  flush();
  cache_->occlusion.endDraw();
  cache_->lastFilled = cache_->filled;
  dropUnused();
}

void RenderContext::skippedFrame() {
  ++cache_->frame;
  dropUnused();
}

namespace {

/// Drops the textures of `entries` not drawn for more than `ttl` frames.
template <class Entries>
void dropOlderThan(Entries& entries, std::uint64_t frame, std::uint64_t ttl) {
  for (auto it = entries.begin(); it != entries.end();) {
    if (frame - it->second.lastUsed > ttl) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = entries.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace

void RenderContext::dropUnused() {
  auto& c = *cache_;
  if (c.frame % 30 != 0) return;
  // A scene's pictures go with it, a little later: a retry from the result screen finds them.
  for (const auto& [picture, entry] : c.pictures) {
    if (c.frame - entry.lastUsed > kPictureTtlFrames) assets_.textureDropped(*picture);
  }
  dropOlderThan(c.pictures, c.frame, kPictureTtlFrames);
  dropOlderThan(c.texts, c.frame, kTextTtlFrames);
  dropOlderThan(c.digitAtlases, c.frame, kTextTtlFrames);
}

void RenderContext::image(const Affine& t, float w, float h, const Picture& picture, Color tint) {
  auto& c = *cache_;
  const float hw = w / 2, hh = h / 2;
  auto it = c.pictures.find(&picture);
  if (culled(t, {-hw, -hh, hw, hh}, 1)) {
    // Off screen but still in the scene: a scrolling level shows it again any moment, so it
    // keeps its texture rather than popping in late at the edge.
    if (it != c.pictures.end()) it->second.lastUsed = c.frame;
    return;
  }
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
    if (!waitForPictures && assets_.decodeAside(picture)) {
      c.picturesPending = true;  // its pixels were let go: decoded again off this thread
      return;
    }
    SDL_Surface* pixels = picture.failed ? nullptr : assets_.pixels(picture);
    SDL_Texture* made = pixels ? SDL_CreateTextureFromSurface(renderer_, pixels) : nullptr;
    TileMask tiles;
    if (made) {
      SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(made, SDL_ScaleModeLinear);
      tiles = tileMaskOf(*pixels);
      assets_.releasePixels(picture);  // the texture has them now
      c.uploadedBytes += bytes;
    }
    it = c.pictures.emplace(&picture, Cache::PictureEntry{made, 0, std::move(tiles)}).first;
  }
  if (c.planning) {
    // The texture is made here, so its tiles count from the frame that first shows it.
    if (it->second.texture) planPicture(w, h, it->second.tiles, tint);
    return;
  }
  it->second.lastUsed = c.frame;
  SDL_Texture* tex = it->second.texture;
  // Decoded again ahead of a visit while the texture was still here: those pixels can go.
  if (tex && picture.ready.load(std::memory_order_acquire) && picture.surface) {
    assets_.releasePixels(picture);
  }
  if (!tex) return drawPlaceholder(w, h, tint.a / 255.0f);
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
    if (const TileMask* tiles = c.occlusion.tiles()) return imageTiles(tex, *tiles, dst);
    copy(tex, nullptr, dst);
  } else {
    const double degrees =
        std::atan2(static_cast<double>(sn), static_cast<double>(cs)) * 180.0 / std::numbers::pi;
    SDL_RenderCopyExF(renderer_, tex, nullptr, &dst, degrees, nullptr,
                      sy < 0 ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
    // The turned box's corners, clipped to the output.
    const float dx = dw / 2, dy = dh / 2;
    SDL_FPoint corners[4];
    const float ox[4] = {-dx, dx, dx, -dx}, oy[4] = {-dy, -dy, dy, dy};
    for (int i = 0; i < 4; ++i)
      corners[i] = {m.tx + cs * ox[i] - sn * oy[i], m.ty + sn * ox[i] + cs * oy[i]};
    c.filled += clippedArea(corners, 4, static_cast<float>(outW), static_cast<float>(outH));
  }
}

void RenderContext::planPicture(float w, float h, const TileMask& tiles, Color tint) {
  // Only upright copies are laid out by tiles; anything else is one box.
  const Affine& m = cache_->m;
  const bool upright = std::fabs(m.b) < 1e-6f && std::fabs(m.c) < 1e-6f && m.a > 0 && m.d > 0;
  if (!upright || tiles.texW <= 0 || tiles.texH <= 0) return;
  const float dw = m.a * w, dh = m.d * h;
  const PixelBox box{m.tx - dw / 2, m.ty - dh / 2, m.tx + dw / 2, m.ty + dh / 2};
  // Filtering blends up to a texel across the edge of the opaque part.
  const float texel =
      std::max(dw / static_cast<float>(tiles.texW), dh / static_cast<float>(tiles.texH));
  cache_->occlusion.setPicture(box, tiles, tint.a == 255, texel + 2);
}

void RenderContext::copy(SDL_Texture* tex, const SDL_Rect* src, const SDL_FRect& dst) {
  SDL_RenderCopyF(renderer_, tex, src, &dst);
  cache_->filled += boxArea(dst, static_cast<float>(outW), static_cast<float>(outH));
}

void RenderContext::imageTiles(SDL_Texture* tex, const TileMask& tiles, const SDL_FRect& dst) {
  const float kx = dst.w / static_cast<float>(tiles.texW);
  const float ky = dst.h / static_cast<float>(tiles.texH);
  // SDL's software renderer puts a copy on whole pixels (truncated): a picture drawn one texel
  // to a pixel keeps its tiles exactly where the whole copy would put them. Scaled, each part
  // would be stretched on its own and the seams would show: it goes whole.
  const int ix = static_cast<int>(dst.x), iy = static_cast<int>(dst.y);
  const bool exact =
      software_ && static_cast<int>(dst.w) == tiles.texW && static_cast<int>(dst.h) == tiles.texH;
  if (software_ && !exact) return copy(tex, nullptr, dst);
  for (int j = 0; j < tiles.tilesY; ++j) {
    const int y0 = tiles.tileY0(j), y1 = tiles.tileY1(j);
    for (int i = 0; i < tiles.tilesX;) {
      if (!cache_->occlusion.tileShown(i, j)) {
        ++i;
        continue;
      }
      int end = i + 1;  // a run of shown tiles goes out in one copy
      while (end < tiles.tilesX && cache_->occlusion.tileShown(end, j)) ++end;
      const int x0 = tiles.tileX0(i), x1 = tiles.tileX1(end - 1);
      const SDL_Rect src{x0, y0, x1 - x0, y1 - y0};
      const SDL_FRect to =
          exact
              ? SDL_FRect{static_cast<float>(ix + x0), static_cast<float>(iy + y0),
                          static_cast<float>(src.w), static_cast<float>(src.h)}
              : SDL_FRect{dst.x + kx * static_cast<float>(x0), dst.y + ky * static_cast<float>(y0),
                          kx * static_cast<float>(src.w), ky * static_cast<float>(src.h)};
      copy(tex, &src, to);
      i = end;
    }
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
  if (isDigits(txt.text()) && digitText(txt, pixelSize, col)) return;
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
  snapTexels(c.m, k, hw, hh);
  SDL_SetTextureColorMod(e.texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(e.texture, 255);
  begin(e.texture, true);
  c.vertex({-hw, -hh}, col, {0, 0});
  c.vertex({hw, -hh}, col, {1, 0});
  c.vertex({hw, hh}, col, {1, 1});
  c.vertex({-hw, hh}, col, {0, 1});
  for (int i : {0, 1, 2, 0, 2, 3}) c.index(i);
}

namespace {

// Empty texels between glyphs, so a scaled glyph's filtering never reaches its neighbour.
constexpr int kAtlasGap = 2;

SDL_Texture* makeDigitAtlas(SDL_Renderer* renderer, TTF_Font* font, const Fonts::Digits& d,
                            std::array<int, 10>& x, int& texW) {
  texW = kAtlasGap;
  for (std::size_t i = 0; i < 10; ++i) {
    x[i] = texW;
    texW += d.width[i] + kAtlasGap;
  }
  SDL_Surface* sheet =
      SDL_CreateRGBSurfaceWithFormat(0, texW, d.height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!sheet) return nullptr;
  SDL_FillRect(sheet, nullptr, 0);
  const SDL_Color white{255, 255, 255, 255};
  for (std::size_t i = 0; i < 10; ++i) {
    const char glyph[2] = {static_cast<char>('0' + i), 0};
    SDL_Surface* g = TTF_RenderUTF8_Blended(font, glyph, white);
    if (!g) continue;
    SDL_SetSurfaceBlendMode(g, SDL_BLENDMODE_NONE);  // copied with its coverage as alpha
    SDL_Rect at{x[i], 0, std::min(g->w, d.width[i]), std::min(g->h, d.height)};
    SDL_Rect from{0, 0, at.w, at.h};
    SDL_BlitSurface(g, &from, sheet, &at);
    SDL_FreeSurface(g);
  }
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, sheet);
  SDL_FreeSurface(sheet);
  if (t) {
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  }
  return t;
}

}  // namespace

bool RenderContext::digitText(const Text& txt, int pixelSize, Color col) {
  auto& c = *cache_;
  const auto key = std::make_pair(pixelSize, txt.bold());
  auto it = c.digitAtlases.find(key);
  if (it == c.digitAtlases.end()) {
    Cache::DigitAtlas atlas;
    TTF_Font* font = fonts_.font(pixelSize, txt.bold());
    const Fonts::Digits* d = fonts_.digits(pixelSize, txt.bold());
    if (font && d) {
      atlas.texture = makeDigitAtlas(renderer_, font, *d, atlas.x, atlas.texW);
      atlas.w = d->width;
      atlas.texH = d->height;
    }
    it = c.digitAtlases.emplace(key, atlas).first;
  }
  Cache::DigitAtlas& a = it->second;
  a.lastUsed = c.frame;
  if (!a.texture) return false;
  // Laid out as the text is measured: glyph after glyph, centred on the object.
  const float k = txt.size() / static_cast<float>(pixelSize);
  int total = 0;
  for (char ch : txt.text()) total += a.w[static_cast<std::size_t>(ch - '0')];
  const float hw = static_cast<float>(total) * k / 2, hh = static_cast<float>(a.texH) * k / 2;
  snapTexels(c.m, k, hw, hh);
  SDL_SetTextureColorMod(a.texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(a.texture, 255);
  begin(a.texture, true);
  const float texW = static_cast<float>(a.texW);
  float left = -hw;
  int first = 0;
  for (char ch : txt.text()) {
    const auto i = static_cast<std::size_t>(ch - '0');
    const float right = left + static_cast<float>(a.w[i]) * k;
    const float u0 = static_cast<float>(a.x[i]) / texW;
    const float u1 = static_cast<float>(a.x[i] + a.w[i]) / texW;
    c.vertex({left, -hh}, col, {u0, 0});
    c.vertex({right, -hh}, col, {u1, 0});
    c.vertex({right, hh}, col, {u1, 1});
    c.vertex({left, hh}, col, {u0, 1});
    for (int v : {0, 1, 2, 0, 2, 3}) c.index(first + v);
    first += 4;
    left = right;
  }
  return true;
}
}  // namespace eng
