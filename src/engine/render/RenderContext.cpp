#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/display/Assets.h"
#include "engine/render/RenderCache.h"
#include "engine/render/Renderer.h"

namespace eng {

namespace {
// Small corners (buttons of 8 points) still look round at 2x and above.
constexpr int kMinCornerSegments = 6;
}  // namespace

RenderContext::RenderContext(SDL_Renderer* renderer, Assets& assets, Fonts& fonts)
    : renderer_(renderer), assets_(assets), fonts_(fonts), cache_(std::make_unique<Cache>()) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  cache_->vertices.reserve(1024);
  cache_->indices.reserve(2048);
  cache_->outline.reserve(256);
}

RenderContext::~RenderContext() {
  for (auto& [pic, tex] : cache_->pictures) SDL_DestroyTexture(tex);
  for (auto& [owner, entry] : cache_->texts) SDL_DestroyTexture(entry.texture);
}

void RenderContext::beginFrame() { ++cache_->frame; }

void RenderContext::draw(SDL_Texture* texture, int firstIndex, int indexCount, bool opaque) {
  auto& c = *cache_;
  if (indexCount <= 0) return;
  // Opaque fills skip blending: the software renderer blends through a scratch surface.
  if (!texture)
    SDL_SetRenderDrawBlendMode(renderer_, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(renderer_, texture, c.vertices.data(), static_cast<int>(c.vertices.size()),
                     c.indices.data() + firstIndex, indexCount);
}

void RenderContext::flush(SDL_Texture* texture) {
  auto& c = *cache_;
  const bool opaque = std::all_of(c.vertices.begin(), c.vertices.end(),
                                  [](const SDL_Vertex& v) { return v.color.a == 255; });
  draw(texture, 0, static_cast<int>(c.indices.size()), opaque);
  c.vertices.clear();
  c.indices.clear();
}

int RenderContext::segmentsFor(const Affine& t, float radius) const {
  const Affine m = view * t;
  const float sx = std::sqrt(m.a * m.a + m.b * m.b), sy = std::sqrt(m.c * m.c + m.d * m.d);
  const float px = radius * std::max(sx, sy);
  if (!std::isfinite(px) || px <= 1) return 12;
  // Enough sides that the polygon strays less than 0.15 pixel from the circle.
  const float step = std::acos(std::max(-1.0f, 1.0f - 0.15f / px));
  return std::clamp(static_cast<int>(std::ceil(std::numbers::pi_v<float> / step)), 12, 128);
}

void RenderContext::fillQuad(const Affine& t, float w, float h, Color top, Color bottom) {
  auto& c = *cache_;
  c.m = view * t;
  if (std::fabs(c.m.b) > 1e-6f || std::fabs(c.m.c) > 1e-6f) {
    // Turned: smooth edges. Upright boxes stay crisp.
    c.outline.clear();
    c.outline.push_back({-w / 2, -h / 2});
    c.outline.push_back({w / 2, -h / 2});
    c.outline.push_back({w / 2, h / 2});
    c.outline.push_back({-w / 2, h / 2});
    return fillOutline(t, h, top, bottom);
  }
  const float hw = w / 2, hh = h / 2;
  c.vertex({-hw, -hh}, top);
  c.vertex({hw, -hh}, top);
  c.vertex({hw, hh}, bottom);
  c.vertex({-hw, hh}, bottom);
  for (int i : {0, 1, 2, 0, 2, 3}) c.indices.push_back(i);
  flush(nullptr);
}

void RenderContext::outlineRoundedRect(float w, float h, float radius, int perCorner) {
  auto& c = *cache_;
  c.outline.clear();
  const float hw = w / 2, hh = h / 2;
  const float r = std::clamp(radius, 0.0f, std::min(hw, hh));
  const Vec2 centres[4] = {
      {-hw + r, -hh + r}, {hw - r, -hh + r}, {hw - r, hh - r}, {-hw + r, hh - r}};
  for (int k = 0; k < 4; ++k) {
    const float start = std::numbers::pi_v<float> * (1.0f + 0.5f * static_cast<float>(k));
    for (int i = 0; i <= perCorner; ++i) {
      const float a = start + 0.5f * std::numbers::pi_v<float> * static_cast<float>(i) /
                                  static_cast<float>(perCorner);
      c.point({centres[k].x + r * std::cos(a), centres[k].y + r * std::sin(a)});
      if (r == 0) break;
    }
  }
  if (c.outline.size() > 1) {
    const Vec2 f = c.outline.front(), b = c.outline.back();
    if (std::fabs(f.x - b.x) < 1e-5f && std::fabs(f.y - b.y) < 1e-5f) c.outline.pop_back();
  }
}

void RenderContext::outlineEllipse(float rx, float ry, int segments) {
  auto& c = *cache_;
  c.outline.clear();
  for (int i = 0; i < segments; ++i) {
    const float a = Cache::kTwoPi * static_cast<float>(i) / static_cast<float>(segments);
    c.outline.push_back({rx * std::cos(a), ry * std::sin(a)});
  }
}

void RenderContext::fillOutline(const Affine& t, float h, Color top, Color bottom) {
  auto& c = *cache_;
  const int n = static_cast<int>(c.outline.size());
  if (n < 3) return;
  c.m = view * t;
  auto colourAt = [&](float y) { return h > 0 ? Cache::mix(top, bottom, y / h + 0.5f) : top; };
  // Vertex 0 is the centre, 1..n the edge, n+1..2n a one-pixel ring fading to clear, so
  // curved and turned edges are smooth without multisampling.
  const Vec2 centre = c.m.apply({0, 0});
  c.vertex({0, 0}, colourAt(0));
  for (const Vec2& p : c.outline) c.vertex(p, colourAt(p.y));
  for (int i = 0; i < n; ++i) {
    const Vec2 prev = c.m.apply(c.outline[(i + n - 1) % n]);
    const Vec2 here = c.m.apply(c.outline[i]);
    const Vec2 next = c.m.apply(c.outline[(i + 1) % n]);
    const Vec2 n0 = Cache::normalOf(prev, here), n1 = Cache::normalOf(here, next);
    Vec2 d{n0.x + n1.x, n0.y + n1.y};
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    d = len > 1e-4f ? Vec2{d.x / len, d.y / len} : n1;
    if (d.x * (here.x - centre.x) + d.y * (here.y - centre.y) < 0) d = {-d.x, -d.y};
    SDL_Vertex v = c.vertices[static_cast<size_t>(1 + i)];
    v.position = {here.x + d.x, here.y + d.y};
    v.color.a = 0;
    c.vertices.push_back(v);
  }
  for (int i = 0; i < n; ++i) {
    for (int idx : {0, 1 + i, 1 + (i + 1) % n}) c.indices.push_back(idx);
  }
  for (int i = 0; i < n; ++i) {
    const int e0 = 1 + i, e1 = 1 + (i + 1) % n, f0 = e0 + n, f1 = e1 + n;
    for (int idx : {e0, f0, e1, e1, f0, f1}) c.indices.push_back(idx);
  }
  draw(nullptr, 0, 3 * n, top.a == 255 && bottom.a == 255);
  draw(nullptr, 3 * n, 6 * n, false);
  c.vertices.clear();
  c.indices.clear();
}

void RenderContext::fillRoundedRect(const Affine& t, float w, float h, float radius, Color top,
                                    Color bottom) {
  if (radius <= 0) return fillQuad(t, w, h, top, bottom);
  outlineRoundedRect(w, h, radius, std::max(kMinCornerSegments, segmentsFor(t, radius) / 4));
  fillOutline(t, h, top, bottom);
}

void RenderContext::fillEllipse(const Affine& t, float rx, float ry, Color top, Color bottom) {
  outlineEllipse(rx, ry, segmentsFor(t, std::max(rx, ry)));
  fillOutline(t, 2 * ry, top, bottom);
}

void RenderContext::strokeRect(const Affine& t, float w, float h, float width, Color c) {
  outlineRoundedRect(w, h, 0, 1);
  strokePolyline(t, cache_->outline.data(), static_cast<int>(cache_->outline.size()), true, width,
                 c);
}

void RenderContext::strokeRoundedRect(const Affine& t, float w, float h, float radius, float width,
                                      Color c) {
  outlineRoundedRect(w, h, radius, std::max(kMinCornerSegments, segmentsFor(t, radius) / 4));
  strokePolyline(t, cache_->outline.data(), static_cast<int>(cache_->outline.size()), true, width,
                 c);
}

void RenderContext::strokeEllipse(const Affine& t, float rx, float ry, float width, Color c) {
  outlineEllipse(rx, ry, segmentsFor(t, std::max(rx, ry)));
  strokePolyline(t, cache_->outline.data(), static_cast<int>(cache_->outline.size()), true, width,
                 c);
}

void RenderContext::strokePolyline(const Affine& t, const Vec2* pts, int n, bool closed,
                                   float width, Color col) {
  if (n < 2 || width <= 0) return;
  auto& c = *cache_;
  c.m = view * t;
  // Built in output pixels: the width follows the object's overall scale, and each side gets
  // a one-pixel ring fading to clear.
  const float hw = width * std::sqrt(std::fabs(c.m.determinant())) / 2;
  if (!std::isfinite(hw) || hw <= 0) return;
  Color clear = col;
  clear.a = 0;
  for (int i = 0; i < n; ++i) {
    const bool hasPrev = closed || i > 0, hasNext = closed || i < n - 1;
    const Vec2 p = c.m.apply(pts[i]);
    const Vec2 n0 = hasPrev ? Cache::normalOf(c.m.apply(pts[(i + n - 1) % n]), p) : Vec2{};
    const Vec2 n1 = hasNext ? Cache::normalOf(p, c.m.apply(pts[(i + 1) % n])) : Vec2{};
    Vec2 d{n0.x + n1.x, n0.y + n1.y};
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    const Vec2 ref = (n1.x != 0 || n1.y != 0) ? n1 : n0;
    d = len < 1e-4f ? ref : Vec2{d.x / len, d.y / len};
    const float cosHalf = std::max(d.x * ref.x + d.y * ref.y, 0.25f);  // miter cap: 4x
    const float k = hw / cosHalf, kf = (hw + 1) / cosHalf;
    c.pixelVertex({p.x + d.x * kf, p.y + d.y * kf}, clear);
    c.pixelVertex({p.x + d.x * k, p.y + d.y * k}, col);
    c.pixelVertex({p.x - d.x * k, p.y - d.y * k}, col);
    c.pixelVertex({p.x - d.x * kf, p.y - d.y * kf}, clear);
  }
  const int segs = closed ? n : n - 1;
  for (int i = 0; i < segs; ++i) {
    const int a = 4 * i, b = 4 * ((i + 1) % n);
    for (int ring = 0; ring < 3; ++ring) {
      const int a0 = a + ring, b0 = b + ring;
      for (int idx : {a0, a0 + 1, b0, a0 + 1, b0 + 1, b0}) c.indices.push_back(idx);
    }
  }
  flush(nullptr);
}

void RenderContext::line(const Affine& t, Vec2 a, Vec2 b, float width, Color col) {
  const Vec2 pts[2] = {a, b};
  strokePolyline(t, pts, 2, false, width, col);
}
void RenderContext::placeholder(const Affine& t, float w, float h, float alpha) {
  auto& c = *cache_;
  c.m = view * t;
  const Color magenta = Color{255, 0, 255, 255}.faded(alpha);
  const Color black = Color{0, 0, 0, 255}.faded(alpha);
  const Color white = Color{255, 255, 255, 255}.faded(alpha);
  const float hw = w / 2, hh = h / 2;
  c.box(-hw, -hh, hw, hh, magenta);
  const int cols = std::clamp(static_cast<int>(std::lround(w / 8)), 2, 12);
  const int rows = std::clamp(static_cast<int>(std::lround(h / 8)), 2, 12);
  const float cw = w / static_cast<float>(cols), ch = h / static_cast<float>(rows);
  for (int j = 0; j < rows; ++j) {
    for (int i = (j + 1) % 2; i < cols; i += 2) {
      const float x0 = -hw + cw * static_cast<float>(i), y0 = -hh + ch * static_cast<float>(j);
      c.box(x0, y0, x0 + cw, y0 + ch, black);
    }
  }
  // The cross stays inside the box: its ends are pulled in by the stroke width.
  const float stroke = std::clamp(std::min(w, h) / 12, 0.75f, 3.0f);
  const float diag = std::hypot(w, h);
  const float ix = diag > 0 ? stroke * w / diag : 0, iy = diag > 0 ? stroke * h / diag : 0;
  if (hw > ix && hh > iy) {
    c.segment({-hw + ix, -hh + iy}, {hw - ix, hh - iy}, stroke, white);
    c.segment({hw - ix, -hh + iy}, {-hw + ix, hh - iy}, stroke, white);
  }
  flush(nullptr);
}
void RenderContext::fillOutput(Color col) {
  if (col.a == 0) return;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
  SDL_RenderFillRect(renderer_, nullptr);
}

}  // namespace eng
