#pragma once

// What RenderContext keeps between frames: reused vertex buffers, the pending batch, unit
// outlines and texture caches. Engine-internal, shared by the geometry and the texture halves
// of RenderContext.

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <numbers>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Occlusion.h"
#include "engine/render/Renderer.h"

namespace eng {

struct RenderContext::Cache {
  static constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
  static constexpr int kMaxSegments = 128;

  struct TextEntry {
    SDL_Texture* texture = nullptr;
    int texW = 0, texH = 0;
    unsigned revision = 0;
    int pixelSize = 0;
    bool bold = false;
    std::string text;  // guards against a new object at a freed object's address
    std::uint64_t lastUsed = 0;
  };

  /// The glyphs "0" to "9" side by side in one texture, per pixel size and weight: a changing
  /// number (the run clock) is drawn from it without rasterising or allocating anything.
  struct DigitAtlas {
    SDL_Texture* texture = nullptr;  // null: no font, or the atlas could not be made
    std::array<int, 10> x{}, w{};    // each glyph's column and width, in texels
    int texW = 0, texH = 0;
    std::uint64_t lastUsed = 0;
  };

  static SDL_Color sdlColor(Color c) { return {c.r, c.g, c.b, c.a}; }

  static Color mix(Color a, Color b, float f) {
    f = std::clamp(f, 0.0f, 1.0f);
    auto ch = [f](std::uint8_t x, std::uint8_t y) {
      return static_cast<std::uint8_t>(
          std::lround(static_cast<float>(x) + (static_cast<float>(y) - x) * f));
    };
    return {ch(a.r, b.r), ch(a.g, b.g), ch(a.b, b.b), ch(a.a, b.a)};
  }

  static Vec2 normalOf(Vec2 a, Vec2 b) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float len = std::sqrt(dx * dx + dy * dy);
    if (len < 1e-6f) return {0, 0};
    return {-dy / len, dx / len};
  }

  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  std::vector<Vec2> outline;
  struct PictureEntry {
    SDL_Texture* texture = nullptr;
    std::uint64_t lastUsed = 0;
    TileMask tiles;  // which parts hide what lies behind them
  };
  std::unordered_map<const Picture*, PictureEntry> pictures;
  bool picturesPending = false;   // a picture was not drawn yet: decoding, or over the budget
  std::size_t uploadedBytes = 0;  // texture bytes made this frame
  std::unordered_map<const void*, TextEntry> texts;
  std::map<std::pair<int, bool>, DigitAtlas> digitAtlases;
  std::uint64_t frame = 0;
  Affine m;  // view x object transform of the primitive being built

  // Consecutive primitives with the same texture and blending go out in one call.
  SDL_Texture* batchTexture = nullptr;
  SDL_BlendMode batchBlend = SDL_BLENDMODE_BLEND;
  int base = 0;  // first vertex of the primitive being built

  // Unit circles by segment count, computed once: circles and corners need no trigonometry
  // per frame.
  std::array<std::vector<Vec2>, kMaxSegments + 1> unitCircles;
  const std::vector<Vec2>& unitCircle(int segments) {
    segments = std::clamp(segments, 4, kMaxSegments);
    auto& v = unitCircles[static_cast<std::size_t>(segments)];
    if (v.empty()) {
      v.reserve(static_cast<std::size_t>(segments) + 1);
      for (int i = 0; i <= segments; ++i) {
        const float a = kTwoPi * static_cast<float>(i) / static_cast<float>(segments);
        v.push_back({std::cos(a), std::sin(a)});
      }
    }
    return v;
  }

  // What opaque parts in front hide, planned in a pass before the frame is drawn.
  Occlusion occlusion;
  bool planning = false;
  // Output pixels asked to be filled this frame, and in the last one drawn.
  double filled = 0, lastFilled = 0;

  // The frame's fingerprint while signing (FNV-1a over every primitive's inputs).
  bool signing = false;
  std::uint64_t signature = 0;
  void sign(const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) {
      signature ^= p[i];
      signature *= 1099511628211ull;
    }
  }
  template <class T>
  void sign(const T& v) {
    sign(&v, sizeof v);
  }
  template <class... T>
  void signAll(const T&... v) {
    (sign(v), ...);
  }

  void index(int i) { indices.push_back(base + i); }
  void vertex(Vec2 p, Color c, Vec2 uv = {}) { pixelVertex(m.apply(p), c, uv); }
  void pixelVertex(Vec2 q, Color c, Vec2 uv = {}) {
    vertices.push_back({{q.x, q.y}, sdlColor(c), {uv.x, uv.y}});
  }
  /// A quad from four local corners in order, one colour.
  void quad(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, Color c) {
    const int first = static_cast<int>(vertices.size());
    vertex(p0, c);
    vertex(p1, c);
    vertex(p2, c);
    vertex(p3, c);
    for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(first + i);
  }
  void box(float x0, float y0, float x1, float y1, Color c) {
    quad({x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, c);
  }
  void segment(Vec2 a, Vec2 b, float width, Color c) {
    Vec2 n = normalOf(a, b);
    n = {n.x * width / 2, n.y * width / 2};
    quad({a.x + n.x, a.y + n.y}, {b.x + n.x, b.y + n.y}, {b.x - n.x, b.y - n.y},
         {a.x - n.x, a.y - n.y}, c);
  }
  void point(Vec2 p) {
    if (!outline.empty()) {
      const Vec2 q = outline.back();
      if (std::fabs(q.x - p.x) < 1e-5f && std::fabs(q.y - p.y) < 1e-5f) return;
    }
    outline.push_back(p);
  }
};

}  // namespace eng
