/*
 * Draws filled and stroked shapes by turning them into triangles gathered in one shared batch.
 * Depending on the mode held in the cache, the same shape call hashes its inputs (signing),
 * records what it covers (planning) or builds vertices (drawing). Shapes pass through culled()
 * first, which leaves their transform in the cache and takes their turn in the occlusion plan, so
 * the drawing pass has to repeat the planned calls in the same order. begin() then opens a
 * primitive in the batch, and flush() sends the batch when the texture or blending changes or when
 * something must be drawn outside it.
 */
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/display/Assets.h"
#include "engine/render/FillArea.h"
#include "engine/render/RenderCache.h"
#include "engine/render/Renderer.h"

namespace eng {

namespace {
// Small corners (buttons of 8 points) still look round at 2x and above.
constexpr int kMinCornerSegments = 6;
// What a signed primitive was, so two different calls with equal numbers differ.
enum class Kind : int {
  Quad,
  RoundedRect,
  Ellipse,
  StrokeRect,
  StrokeRoundedRect,
  StrokeEllipse,
  Polyline,
  Image,
  Placeholder,
  Text,
  Output
};
}  // namespace

RenderContext::RenderContext(SDL_Renderer* renderer, Assets& assets, Fonts& fonts)
    : renderer_(renderer), assets_(assets), fonts_(fonts), cache_(std::make_unique<Cache>()) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  // Clearing a vector keeps its capacity, so these buffers grow again only for a batch or outline
  // larger than any before.
  cache_->vertices.reserve(4096);
  cache_->indices.reserve(8192);
  cache_->outline.reserve(256);
  SDL_RendererInfo info{};
  // Stays false if the query fails. The flag selects the clipped redraw of partly hidden boxes, as
  // SDL's software triangles round edges their own way.
  software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

// The renderer has to outlive this object: SDL_DestroyRenderer frees the textures it made, and
// destroying them here afterwards would touch freed memory.
RenderContext::~RenderContext() {
  for (auto& [pic, entry] : cache_->pictures) {
    if (entry.texture) SDL_DestroyTexture(entry.texture);
  }
  for (auto& [owner, entry] : cache_->texts) SDL_DestroyTexture(entry.texture);
  for (auto& [key, atlas] : cache_->digitAtlases) {
    if (atlas.texture) SDL_DestroyTexture(atlas.texture);
  }
}

// The frame number is what the cached textures' last use is measured against. The filled count
// restarts here, while overdraw() goes on reporting the last finished frame.
void RenderContext::beginFrame() {
  ++cache_->frame;
  cache_->picturesPending = false;
  cache_->uploadedBytes = 0;
  cache_->filled = 0;
}

void RenderContext::beginPlan() {
  flush();
  cache_->planning = true;
  cache_->occlusion.beginPlan(outW, outH);
}

// Resolved only once the whole frame is recorded, because what hides a primitive is drawn after
// it.
void RenderContext::endPlan() {
  cache_->planning = false;
  cache_->occlusion.resolve();
}

// Average times an output pixel was filled in the last drawn frame: 12500 pixels filled on a 100 x
// 50 output give 2.5. An output without area gives 0.
double RenderContext::overdraw() const {
  const double area = static_cast<double>(outW) * static_cast<double>(outH);
  return area > 0 ? cache_->lastFilled / area : 0;
}

bool RenderContext::picturesPending() const { return cache_->picturesPending; }

// Counts cache entries, including a picture whose texture could not be made, which keeps an entry
// with a null texture.
std::size_t RenderContext::pictureTextures() const { return cache_->pictures.size(); }

void RenderContext::beginSignature() {
  auto& c = *cache_;
  flush();
  c.signing = true;
  c.picturesPending = false;
  // The 64-bit FNV-1a starting value. The view and output size are hashed first, so a moved view
  // or a resized output changes the signature even when the primitives are the same.
  c.signature = 14695981039346656037ull;
  c.sign(view);
  c.sign(outW);
  c.sign(outH);
}

std::uint64_t RenderContext::endSignature() {
  cache_->signing = false;
  return cache_->signature;
}

// Tells whether a primitive can be left out. It also sets the transform that the outline, fill and
// stroke helpers read, so it must run before them. `pad` is in output pixels, since it is added
// after the corners are transformed.
bool RenderContext::culled(const Affine& t, const Bounds& local, float pad) {
  auto& c = *cache_;
  c.m = view * t;
  if (outW <= 0 || outH <= 0) return false;
  const Vec2 p0 = c.m.apply({local.xMin, local.yMin}), p1 = c.m.apply({local.xMax, local.yMin});
  const Vec2 p2 = c.m.apply({local.xMin, local.yMax}), p3 = c.m.apply({local.xMax, local.yMax});
  const float x0 = std::min({p0.x, p1.x, p2.x, p3.x}) - pad;
  const float x1 = std::max({p0.x, p1.x, p2.x, p3.x}) + pad;
  const float y0 = std::min({p0.y, p1.y, p2.y, p3.y}) - pad;
  const float y1 = std::max({p0.y, p1.y, p2.y, p3.y}) + pad;
  // NaN corners fail every comparison and are drawn as before (SDL ignores them).
  if (x1 < 0 || y1 < 0 || x0 > static_cast<float>(outW) || y0 > static_cast<float>(outH))
    return true;
  // Shapes off the output have already returned, so they leave no trace in the signature. Hidden
  // ones are still signed, as the plan is not consulted here.
  if (c.signing) return false;
  // add() while planning and next() while drawing both come after the off-output test, so the two
  // passes count the same primitives. A return placed between them for one pass only would shift
  // the plan for what follows.
  if (c.planning) {
    c.occlusion.add({x0, y0, x1, y1});
    return false;
  }
  // Wholly behind opaque parts drawn later: left out like a primitive off the output.
  return c.occlusion.next() && c.occlusion.hidden();
}

// Has to come before the primitive's first vertex. A pending batch with another texture or
// blending is sent first, since one SDL call can use only one of each.
void RenderContext::begin(SDL_Texture* texture, bool blended) {
  auto& c = *cache_;
  const SDL_BlendMode blend = blended ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
  if (!c.indices.empty() && (texture != c.batchTexture || blend != c.batchBlend)) flush();
  c.batchTexture = texture;
  c.batchBlend = blend;
  // Indices are relative to this: with 4 vertices already waiting, base is 4 and index(0) means
  // vertex 4.
  c.base = static_cast<int>(c.vertices.size());
}

// Anything that draws directly or changes renderer state calls this first, or shapes issued
// earlier would be painted on top of later ones. With nothing pending it only resets the buffers.
void RenderContext::flush() {
  auto& c = *cache_;
  if (!c.indices.empty()) {
    // Opaque fills skip blending: the software renderer blends through a scratch surface.
    if (c.batchTexture) {
      SDL_SetTextureBlendMode(c.batchTexture, c.batchBlend);
    } else {
      SDL_SetRenderDrawBlendMode(renderer_, c.batchBlend);
    }
    SDL_RenderGeometry(renderer_, c.batchTexture, c.vertices.data(),
                       static_cast<int>(c.vertices.size()), c.indices.data(),
                       static_cast<int>(c.indices.size()));
    c.filled +=
        geometryArea(c.vertices.data(), c.indices.data(), static_cast<int>(c.indices.size()),
                     static_cast<float>(outW), static_cast<float>(outH));
  }
  c.vertices.clear();
  c.indices.clear();
  c.base = 0;
}

// Measures the radius in output pixels along the more stretched axis, so an ellipse or uneven
// scale gets enough sides at its widest. A radius of a pixel or less, or one that is not finite,
// gets the minimum of 12.
int RenderContext::segmentsFor(const Affine& t, float radius) const {
  const Affine m = view * t;
  const float sx = std::sqrt(m.a * m.a + m.b * m.b), sy = std::sqrt(m.c * m.c + m.d * m.d);
  const float px = radius * std::max(sx, sy);
  if (!std::isfinite(px) || px <= 1) return 12;
  // Enough sides that the polygon strays less than 0.15 pixel from the circle.
  const float step = std::acos(std::max(-1.0f, 1.0f - 0.15f / px));
  // `step` is half the angle of one side, hence pi and not two pi. A radius of 20 pixels gives
  // acos(0.9925), about 0.1225, and so 26 sides.
  return std::clamp(static_cast<int>(std::ceil(std::numbers::pi_v<float> / step)), 12,
                    Cache::kMaxSegments);
}

void RenderContext::fillQuad(const Affine& t, float w, float h, Color top, Color bottom) {
  auto& c = *cache_;
  const float hw = w / 2, hh = h / 2;
  if (culled(t, {-hw, -hh, hw, hh}, 1)) return;
  if (c.signing) return c.signAll(Kind::Quad, c.m, w, h, top, bottom);
  // A half turn or a flip leaves both terms at zero and counts as upright, which is why the
  // planned box below sorts its corners with min and max.
  const bool turned = std::fabs(c.m.b) > 1e-6f || std::fabs(c.m.c) > 1e-6f;
  const Vec2 p0 = c.m.apply({-hw, -hh}), p1 = c.m.apply({hw, hh});
  if (c.planning) {
    if (!turned) {
      c.occlusion.setBox(
          {std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::max(p0.x, p1.x), std::max(p0.y, p1.y)},
          top.a == 255 && bottom.a == 255, 2);
    }
    return;
  }
  if (turned) {
    // Turned: smooth edges. Upright boxes stay crisp.
    c.outline.clear();
    c.outline.push_back({-hw, -hh});
    c.outline.push_back({hw, -hh});
    c.outline.push_back({hw, hh});
    c.outline.push_back({-hw, hh});
    return fillOutline(h, top, bottom);
  }
  const bool blended = top.a != 255 || bottom.a != 255;
  std::size_t parts = 0;
  // A null result means the whole box is to be drawn, otherwise `parts` boxes in output pixels
  // remain visible.
  const PixelBox* part = c.occlusion.spans(parts);
  if (part && software_) {
    // SDL's software triangles may drop a pixel on the seam of two parts, and round a box's
    // own edges their own way: the whole box is drawn under each part's clip instead.
    return fillClipped(part, parts, w, h, top, bottom, blended);
  }
  begin(nullptr, blended);
  if (part) {
    // Partly hidden: only the parts left, coloured as the whole box would be there.
    const float span = p1.y - p0.y;
    // The colour follows the position in the whole box: if it runs from y 100 to 200, a part
    // starting at 150 starts halfway between top and bottom. In a flipped box the span is negative
    // and the fraction still comes out right.
    auto at = [&](float y) { return span != 0 ? Cache::mix(top, bottom, (y - p0.y) / span) : top; };
    for (std::size_t k = 0; k < parts; ++k) {
      const PixelBox& b = part[k];
      const int first = static_cast<int>(c.vertices.size());
      c.pixelVertex({b.x0, b.y0}, at(b.y0));
      c.pixelVertex({b.x1, b.y0}, at(b.y0));
      c.pixelVertex({b.x1, b.y1}, at(b.y1));
      c.pixelVertex({b.x0, b.y1}, at(b.y1));
      for (int i : {0, 1, 2, 0, 2, 3}) c.indices.push_back(first + i);
    }
    return;
  }
  c.vertex({-hw, -hh}, top);
  c.vertex({hw, -hh}, top);
  c.vertex({hw, hh}, bottom);
  c.vertex({-hw, hh}, bottom);
  for (int i : {0, 1, 2, 0, 2, 3}) c.index(i);
}

void RenderContext::fillClipped(const PixelBox* parts, std::size_t n, float w, float h, Color top,
                                Color bottom, bool blended) {
  // The whole box again under each part's clip: the very pixels the whole box would give.
  auto& c = *cache_;
  // Earlier shapes must be painted before this one, and the vertex buffer is about to be used
  // without begin().
  flush();
  SDL_SetRenderDrawBlendMode(renderer_, blended ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  const float hw = w / 2, hh = h / 2;
  c.vertex({-hw, -hh}, top);
  c.vertex({hw, -hh}, top);
  c.vertex({hw, hh}, bottom);
  c.vertex({-hw, hh}, bottom);
  static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
  for (std::size_t k = 0; k < n; ++k) {
    const PixelBox& b = parts[k];
    // Clip rectangles are whole pixels, so fractional edges are widened outward.
    const auto x0 = static_cast<int>(std::floor(b.x0)), x1 = static_cast<int>(std::ceil(b.x1));
    const auto y0 = static_cast<int>(std::floor(b.y0)), y1 = static_cast<int>(std::ceil(b.y1));
    if (x0 >= x1 || y0 >= y1) continue;
    const SDL_Rect clip{x0, y0, x1 - x0, y1 - y0};
    SDL_RenderSetClipRect(renderer_, &clip);
    SDL_RenderGeometry(renderer_, nullptr, c.vertices.data(), 4, kQuad, 6);
    c.filled += boxArea({b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0}, static_cast<float>(outW),
                        static_cast<float>(outH));
  }
  // These vertices have no indices in the batch; left behind, they would be sent along with the
  // next one. The clip is lifted too, or later drawing would be cut to the last part.
  c.vertices.clear();
  SDL_RenderSetClipRect(renderer_, nullptr);
}

// Finds an area sure to be covered by an opaque rounded box or ellipse. A 100 x 40 box at scale 1
// holds a circle of radius 20, whose inner square reaches 20 / sqrt(2), about 14.1 pixels, each
// way from the centre.
void RenderContext::planCore(float radius, Color top, Color bottom) {
  // The shape holds the circle of `radius` about its centre, turned or not, and that circle
  // the square inside it.
  if (top.a != 255 || bottom.a != 255) return;
  const Affine& m = cache_->m;
  const float sx = std::sqrt(m.a * m.a + m.b * m.b), sy = std::sqrt(m.c * m.c + m.d * m.d);
  // The dot product of the two axes, compared with their lengths, is near zero only while they
  // stay at right angles.
  if (std::fabs(m.a * m.c + m.b * m.d) > 1e-3f * sx * sy) return;  // skewed: no circle
  const float half = radius * std::min(sx, sy) / std::numbers::sqrt2_v<float>;
  // Written as a negated test so that NaN is refused along with zero and negative sizes.
  if (!(half > 0) || !std::isfinite(half)) return;
  // Its edge fades out over a pixel.
  cache_->occlusion.setCore({m.tx - half, m.ty - half, m.tx + half, m.ty + half}, 2);
}

// Leaves the outline in local coordinates, starting at the left end of the top left corner and
// going on through top right, bottom right and bottom left. It overwrites the shared outline
// buffer.
void RenderContext::outlineRoundedRect(float w, float h, float radius, int perCorner) {
  auto& c = *cache_;
  c.outline.clear();
  const float hw = w / 2, hh = h / 2;
  // At most half the shorter side: a 100 x 40 box asked for radius 30 gets 20 and becomes a pill.
  const float r = std::clamp(radius, 0.0f, std::min(hw, hh));
  const Vec2 centres[4] = {
      {-hw + r, -hh + r}, {hw - r, -hh + r}, {hw - r, hh - r}, {-hw + r, hh - r}};
  // A circle of 4 x perCorner sides: corner k runs from a half turn plus k quarter turns.
  perCorner = std::clamp(perCorner, 1, Cache::kMaxSegments / 4);
  const std::vector<Vec2>& unit = c.unitCircle(4 * perCorner);
  for (int k = 0; k < 4; ++k) {
    for (int i = 0; i <= perCorner; ++i) {
      // With 6 sides per corner the circle has 24: corner 0 takes points 12 to 18, from left to
      // top, and corner 1 takes 18 to 24, where 24 wraps to 0.
      const Vec2 u =
          unit[static_cast<std::size_t>((2 * perCorner + k * perCorner + i) % (4 * perCorner))];
      c.point({centres[k].x + r * u.x, centres[k].y + r * u.y});
      // Without a radius the points of a corner coincide, so one is enough.
      if (r == 0) break;
    }
  }
  // point() compares only with the previous point. When the last arc ends where the first began,
  // the repeat is dropped here, as a side of no length has no normal.
  if (c.outline.size() > 1) {
    const Vec2 f = c.outline.front(), b = c.outline.back();
    if (std::fabs(f.x - b.x) < 1e-5f && std::fabs(f.y - b.y) < 1e-5f) c.outline.pop_back();
  }
}

void RenderContext::outlineEllipse(float rx, float ry, int segments) {
  auto& c = *cache_;
  c.outline.clear();
  const std::vector<Vec2>& unit = c.unitCircle(segments);
  // The unit circle repeats its first point at the end; stopping one short keeps the outline free
  // of that duplicate.
  for (std::size_t i = 0; i + 1 < unit.size(); ++i)
    c.outline.push_back({rx * unit[i].x, ry * unit[i].y});
}

// Fills the outline as a fan around the local origin, so the origin must see every edge point, as
// it does in the boxes and ellipses built here. Blending is on even for opaque colours because the
// outer ring is transparent.
void RenderContext::fillOutline(float h, Color top, Color bottom) {
  auto& c = *cache_;
  const int n = static_cast<int>(c.outline.size());
  if (n < 3) return;
  begin(nullptr, true);
  // Maps the local height to 0 at the top and 1 at the bottom: for h = 40, y = -20 gives 0, y = 0
  // gives 0.5 and y = 10 gives 0.75.
  auto colourAt = [&](float y) { return h > 0 ? Cache::mix(top, bottom, y / h + 0.5f) : top; };
  // Vertex 0 is the centre, 1..n the edge, n+1..2n a one-pixel ring fading to clear, so
  // curved and turned edges are smooth without multisampling.
  const Vec2 centre = c.m.apply({0, 0});
  c.vertex({0, 0}, colourAt(0));
  for (const Vec2& p : c.outline) c.vertex(p, colourAt(p.y));
  for (int i = 0; i < n; ++i) {
    const Vec2 prev = c.m.apply(c.outline[static_cast<std::size_t>((i + n - 1) % n)]);
    const Vec2 here = c.m.apply(c.outline[static_cast<std::size_t>(i)]);
    const Vec2 next = c.m.apply(c.outline[static_cast<std::size_t>((i + 1) % n)]);
    const Vec2 n0 = Cache::normalOf(prev, here), n1 = Cache::normalOf(here, next);
    Vec2 d{n0.x + n1.x, n0.y + n1.y};
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    // The mean of the two side normals points along the corner. If they cancel out, the next
    // side's normal stands in.
    d = len > 1e-4f ? Vec2{d.x / len, d.y / len} : n1;
    // Which way the normals face depends on winding and mirroring, so the direction is turned away
    // from the centre to put the ring outside.
    if (d.x * (here.x - centre.x) + d.y * (here.y - centre.y) < 0) d = {-d.x, -d.y};
    // A copy of the edge vertex with only its alpha cleared, so the ring fades without shifting in
    // colour.
    SDL_Vertex v = c.vertices[static_cast<std::size_t>(c.base + 1 + i)];
    v.position = {here.x + d.x, here.y + d.y};
    v.color.a = 0;
    c.vertices.push_back(v);
  }
  for (int i = 0; i < n; ++i) {
    for (int idx : {0, 1 + i, 1 + (i + 1) % n}) c.index(idx);
  }
  // Two triangles per side join the edge to the ring. With the fan, 26 sides make 53 vertices and
  // 78 triangles.
  for (int i = 0; i < n; ++i) {
    const int e0 = 1 + i, e1 = 1 + (i + 1) % n, f0 = e0 + n, f1 = e1 + n;
    for (int idx : {e0, f0, e1, e1, f0, f1}) c.index(idx);
  }
}

void RenderContext::fillRoundedRect(const Affine& t, float w, float h, float radius, Color top,
                                    Color bottom) {
  // Handed over before culled(), since fillQuad() calls it too and the shape would otherwise take
  // two turns in the plan.
  if (radius <= 0) return fillQuad(t, w, h, top, bottom);
  auto& c = *cache_;
  if (culled(t, {-w / 2, -h / 2, w / 2, h / 2}, 1)) return;
  if (c.signing) return c.signAll(Kind::RoundedRect, c.m, w, h, radius, top, bottom);
  if (c.planning) return planCore(std::min(w, h) / 2, top, bottom);
  // A radius of 8 pixels asks for 17 sides, only 4 per corner; the minimum lifts that to 6.
  outlineRoundedRect(w, h, radius, std::max(kMinCornerSegments, segmentsFor(t, radius) / 4));
  fillOutline(h, top, bottom);
}

void RenderContext::fillEllipse(const Affine& t, float rx, float ry, Color top, Color bottom) {
  auto& c = *cache_;
  if (culled(t, {-rx, -ry, rx, ry}, 1)) return;
  if (c.signing) return c.signAll(Kind::Ellipse, c.m, rx, ry, top, bottom);
  if (c.planning) return planCore(std::min(rx, ry), top, bottom);
  outlineEllipse(rx, ry, segmentsFor(t, std::max(rx, ry)));
  fillOutline(2 * ry, top, bottom);
}

void RenderContext::strokeRect(const Affine& t, float w, float h, float width, Color c) {
  auto& k = *cache_;
  if (culled(t, {-w / 2, -h / 2, w / 2, h / 2}, width * pixelScale + 2)) return;
  if (k.signing) return k.signAll(Kind::StrokeRect, k.m, w, h, width, c);
  // culled() has already recorded the stroke so that others can hide it; a stroke itself is not
  // offered as hiding anything.
  if (k.planning) return;
  outlineRoundedRect(w, h, 0, 1);
  strokeOutline(k.outline.data(), static_cast<int>(k.outline.size()), true, width, c);
}

void RenderContext::strokeRoundedRect(const Affine& t, float w, float h, float radius, float width,
                                      Color c) {
  auto& k = *cache_;
  if (culled(t, {-w / 2, -h / 2, w / 2, h / 2}, width * pixelScale + 2)) return;
  if (k.signing) return k.signAll(Kind::StrokeRoundedRect, k.m, w, h, radius, width, c);
  if (k.planning) return;
  outlineRoundedRect(w, h, radius, std::max(kMinCornerSegments, segmentsFor(t, radius) / 4));
  strokeOutline(k.outline.data(), static_cast<int>(k.outline.size()), true, width, c);
}

void RenderContext::strokeEllipse(const Affine& t, float rx, float ry, float width, Color c) {
  auto& k = *cache_;
  if (culled(t, {-rx, -ry, rx, ry}, width * pixelScale + 2)) return;
  if (k.signing) return k.signAll(Kind::StrokeEllipse, k.m, rx, ry, width, c);
  if (k.planning) return;
  outlineEllipse(rx, ry, segmentsFor(t, std::max(rx, ry)));
  strokeOutline(k.outline.data(), static_cast<int>(k.outline.size()), true, width, c);
}

void RenderContext::strokePolyline(const Affine& t, const Vec2* pts, int n, bool closed,
                                   float width, Color col) {
  // Returns before culled(), which keeps the passes in step because the test depends on the
  // arguments alone.
  if (n < 2 || width <= 0) return;
  auto& c = *cache_;
  Bounds box{pts[0].x, pts[0].y, pts[0].x, pts[0].y};
  for (int i = 1; i < n; ++i) box.include(pts[i]);
  if (culled(t, box, 4 * width * pixelScale + 2)) return;  // the miter reaches 4 widths out
  if (c.signing) {
    // The point count is signed ahead of the points, which are hashed by content and not by
    // address.
    c.signAll(Kind::Polyline, c.m, n, closed, width, col);
    return c.sign(pts, sizeof(Vec2) * static_cast<std::size_t>(n));
  }
  if (c.planning) return;
  strokeOutline(pts, n, closed, width, col);
}

// Lays four vertices across the line at each point: clear, solid, solid, clear. `pts` may be the
// cache's own outline, so that buffer must not be changed in here.
void RenderContext::strokeOutline(const Vec2* pts, int n, bool closed, float width, Color col) {
  if (n < 2 || width <= 0) return;
  auto& c = *cache_;
  // Built in output pixels: the width follows the object's overall scale, and each side gets
  // a one-pixel ring fading to clear.
  const float hw = width * std::sqrt(std::fabs(c.m.determinant())) / 2;
  if (!std::isfinite(hw) || hw <= 0) return;
  begin(nullptr, true);
  Color clear = col;
  clear.a = 0;
  for (int i = 0; i < n; ++i) {
    // An open line's end has one neighbour and uses that side's normal alone, so it is cut square
    // at the point.
    const bool hasPrev = closed || i > 0, hasNext = closed || i < n - 1;
    const Vec2 p = c.m.apply(pts[i]);
    const Vec2 n0 = hasPrev ? Cache::normalOf(c.m.apply(pts[(i + n - 1) % n]), p) : Vec2{};
    const Vec2 n1 = hasNext ? Cache::normalOf(p, c.m.apply(pts[(i + 1) % n])) : Vec2{};
    Vec2 d{n0.x + n1.x, n0.y + n1.y};
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    const Vec2 ref = (n1.x != 0 || n1.y != 0) ? n1 : n0;
    d = len < 1e-4f ? ref : Vec2{d.x / len, d.y / len};
    // Moving along the corner's direction needs a longer step to keep the width: at a right angle
    // the cosine is 0.707 and a half width of 5 becomes 7.07. The floor of 0.25 stops sharp
    // corners at four half widths.
    const float cosHalf = std::max(d.x * ref.x + d.y * ref.y, 0.25f);  // miter cap: 4x
    const float k = hw / cosHalf, kf = (hw + 1) / cosHalf;
    c.pixelVertex({p.x + d.x * kf, p.y + d.y * kf}, clear);
    c.pixelVertex({p.x + d.x * k, p.y + d.y * k}, col);
    c.pixelVertex({p.x - d.x * k, p.y - d.y * k}, col);
    c.pixelVertex({p.x - d.x * kf, p.y - d.y * kf}, clear);
  }
  // An open line has one segment fewer than points. A closed one wraps back to point 0 through the
  // modulo.
  const int segs = closed ? n : n - 1;
  for (int i = 0; i < segs; ++i) {
    const int a = 4 * i, b = 4 * ((i + 1) % n);
    // Three strips per segment: fading edge, solid middle, fading edge.
    for (int ring = 0; ring < 3; ++ring) {
      const int a0 = a + ring, b0 = b + ring;
      for (int idx : {a0, a0 + 1, b0, a0 + 1, b0 + 1, b0}) c.index(idx);
    }
  }
}

void RenderContext::line(const Affine& t, Vec2 a, Vec2 b, float width, Color col) {
  const Vec2 pts[2] = {a, b};
  strokePolyline(t, pts, 2, false, width, col);
}

void RenderContext::placeholder(const Affine& t, float w, float h, float alpha) {
  auto& c = *cache_;
  const float hw = w / 2, hh = h / 2;
  if (culled(t, {-hw, -hh, hw, hh}, 1)) return;
  if (c.signing) return c.signAll(Kind::Placeholder, c.m, w, h, alpha);
  if (c.planning) return;
  // The drawing is split off because image() also uses it after its own culled() call; going
  // through placeholder() would take a second turn in the plan.
  drawPlaceholder(w, h, alpha);
}

void RenderContext::drawPlaceholder(float w, float h, float alpha) {
  auto& c = *cache_;
  const float hw = w / 2, hh = h / 2;
  const Color magenta = Color{255, 0, 255, 255}.faded(alpha);
  const Color black = Color{0, 0, 0, 255}.faded(alpha);
  const Color white = Color{255, 255, 255, 255}.faded(alpha);
  begin(nullptr, magenta.a != 255);
  c.box(-hw, -hh, hw, hh, magenta);
  // Checks of about 8 units, with 2 to 12 along a side: a width of 40 gets 5 columns, while 100
  // rounds to 13 and is held at 12.
  const int cols = std::clamp(static_cast<int>(std::lround(w / 8)), 2, 12);
  const int rows = std::clamp(static_cast<int>(std::lround(h / 8)), 2, 12);
  const float cw = w / static_cast<float>(cols), ch = h / static_cast<float>(rows);
  for (int j = 0; j < rows; ++j) {
    // Even rows start at column 1 and odd rows at column 0, which makes the chequered pattern over
    // the magenta.
    for (int i = (j + 1) % 2; i < cols; i += 2) {
      const float x0 = -hw + cw * static_cast<float>(i), y0 = -hh + ch * static_cast<float>(j);
      c.box(x0, y0, x0 + cw, y0 + ch, black);
    }
  }
  // The cross stays inside the box: its ends are pulled in by the stroke width.
  const float stroke = std::clamp(std::min(w, h) / 12, 0.75f, 3.0f);
  const float diag = std::hypot(w, h);
  // The stroke's length split along the diagonal: a 30 x 40 box has stroke 2.5 and diagonal 50, so
  // the ends move in by 1.5 and 2. A box too small for that gets no cross.
  const float ix = diag > 0 ? stroke * w / diag : 0, iy = diag > 0 ? stroke * h / diag : 0;
  if (hw > ix && hh > iy) {
    c.segment({-hw + ix, -hh + iy}, {hw - ix, hh - iy}, stroke, white);
    c.segment({hw - ix, -hh + iy}, {-hw + ix, hh - iy}, stroke, white);
  }
}

void RenderContext::fillOutput(Color col) {
  // A clear colour leaves before the plan is touched, in planning and drawing alike.
  if (col.a == 0) return;
  auto& c = *cache_;
  if (c.signing) return c.signAll(Kind::Output, col);
  const PixelBox all{0, 0, static_cast<float>(outW), static_cast<float>(outH)};
  if (c.planning) {
    // This fill does not go through culled(), so it makes its own add() and next() calls to keep
    // its turn. When opaque it can hide whatever was drawn before it.
    c.occlusion.add(all);
    if (col.a == 255) c.occlusion.setBox(all, true, 0);
    return;
  }
  if (c.occlusion.next() && c.occlusion.hidden()) return;
  // The fill bypasses the batch, so shapes waiting there must reach the renderer first to end up
  // beneath it.
  flush();
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
  SDL_RenderFillRect(renderer_, nullptr);
  c.filled += static_cast<double>(outW) * static_cast<double>(outH);
}

}  // namespace eng
