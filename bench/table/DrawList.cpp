/*
 * Stands in for a set of SDL drawing functions: each wrapper below notes its arguments as a Call
 * while recording is on, then passes them to the real SDL function and returns its result. The
 * wrappers and replay() share one Recording, which holds the calls in order and the geometry
 * arrays they refer to. replay() walks that list through the real function pointers, so playing
 * back adds nothing to the recording. A recording is started, filled by drawing, stopped and then
 * replayed as often as wanted.
 */
#include "DrawList.h"

#include <SDL.h>
#include <dlfcn.h>

#include <vector>

namespace {

// One record serves every kind of call, and each kind fills only the fields it needs. Pointer
// arguments are copied by value, since the caller's rectangles may be gone by the time of the
// replay; textures and renderers are kept as plain pointers and must still exist then.
struct Call {
  enum Kind {
    CopyEx,
    Copy,
    Fill,
    Geometry,
    DrawColor,
    DrawBlend,
    TexColor,
    TexAlpha,
    TexBlend,
    Clear
  };
  Kind kind;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  // These keep a null argument apart from a zero rectangle: SDL reads null as the whole texture,
  // the whole target or the centre of the destination.
  bool hasSrc = false, hasDst = false, hasCenter = false;
  SDL_Rect src{};
  SDL_FRect dst{};
  SDL_FPoint center{};
  double angle = 0;
  SDL_RendererFlip flip = SDL_FLIP_NONE;
  Uint8 colour[4] = {};
  SDL_BlendMode blend = SDL_BLENDMODE_NONE;
  // Offsets into the shared arrays of Recording rather than pointers, because those vectors may
  // move their storage as they grow.
  int firstVertex = 0, vertices = 0, firstIndex = 0, indices = 0;
  bool hasIndices = false;
};

struct Recording {
  bool on = false;
  SDL_Renderer* renderer = nullptr;
  std::vector<Call> calls;
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
};
// No lock guards this state, so recording and replaying belong on the thread that draws.
Recording& rec() {
  static Recording r;
  return r;
}

template <class F>
F real(const char* name) {
  // RTLD_NEXT searches the libraries after this one, which skips the wrapper of the same name
  // below; an ordinary lookup could find that wrapper and make it call itself.
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}
using CopyExFn = int (*)(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_FRect*, double,
                         const SDL_FPoint*, SDL_RendererFlip);
using CopyFn = int (*)(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_FRect*);
using FillFn = int (*)(SDL_Renderer*, const SDL_Rect*);
using GeometryFn = int (*)(SDL_Renderer*, SDL_Texture*, const SDL_Vertex*, int, const int*, int);
using DrawColorFn = int (*)(SDL_Renderer*, Uint8, Uint8, Uint8, Uint8);
using DrawBlendFn = int (*)(SDL_Renderer*, SDL_BlendMode);
using TexColorFn = int (*)(SDL_Texture*, Uint8, Uint8, Uint8);
using TexAlphaFn = int (*)(SDL_Texture*, Uint8);
using TexBlendFn = int (*)(SDL_Texture*, SDL_BlendMode);
using ClearFn = int (*)(SDL_Renderer*);
using PresentFn = void (*)(SDL_Renderer*);

// Looked up once at start-up, so neither the wrappers nor a timed replay pay for a symbol search.
const CopyExFn kCopyEx = real<CopyExFn>("SDL_RenderCopyExF");
const CopyFn kCopy = real<CopyFn>("SDL_RenderCopyF");
const FillFn kFill = real<FillFn>("SDL_RenderFillRect");
const GeometryFn kGeometry = real<GeometryFn>("SDL_RenderGeometry");
const DrawColorFn kDrawColor = real<DrawColorFn>("SDL_SetRenderDrawColor");
const DrawBlendFn kDrawBlend = real<DrawBlendFn>("SDL_SetRenderDrawBlendMode");
const TexColorFn kTexColor = real<TexColorFn>("SDL_SetTextureColorMod");
const TexAlphaFn kTexAlpha = real<TexAlphaFn>("SDL_SetTextureAlphaMod");
const TexBlendFn kTexBlend = real<TexBlendFn>("SDL_SetTextureBlendMode");
const ClearFn kClear = real<ClearFn>("SDL_RenderClear");

// The returned reference holds only until the next push, which may move the vector. Texture calls
// pass a null renderer, and the check keeps the last real one for the present in replay().
Call& push(Call::Kind kind, SDL_Renderer* r, SDL_Texture* t = nullptr) {
  Recording& g = rec();
  if (r) g.renderer = r;
  Call& c = g.calls.emplace_back();
  c.kind = kind;
  c.renderer = r;
  c.texture = t;
  return c;
}

}  // namespace

namespace table::drawList {

void startRecording() {
  Recording& g = rec();
  // Clearing normally keeps the vectors' capacity, so recording a frame of similar size again
  // needs few or no allocations.
  g.calls.clear();
  g.vertices.clear();
  g.indices.clear();
  g.on = true;
}
void stopRecording() { rec().on = false; }
int recordedCalls() { return static_cast<int>(rec().calls.size()); }

// Colours and blend modes set before recording began are not in the list: the replay starts from
// whatever state the renderer and textures have at that moment.
void replay() {
  const Recording& g = rec();
  for (const Call& c : g.calls) {
    switch (c.kind) {
      case Call::CopyEx:
        kCopyEx(c.renderer, c.texture, c.hasSrc ? &c.src : nullptr, c.hasDst ? &c.dst : nullptr,
                c.angle, c.hasCenter ? &c.center : nullptr, c.flip);
        break;
      case Call::Copy:
        kCopy(c.renderer, c.texture, c.hasSrc ? &c.src : nullptr, c.hasDst ? &c.dst : nullptr);
        break;
      case Call::Fill:
        // The fill rectangle sits in src because it is an integer SDL_Rect, while dst holds
        // floats.
        kFill(c.renderer, c.hasSrc ? &c.src : nullptr);
        break;
      case Call::Geometry:
        // The pointers are formed here, once the arrays have stopped growing. Index values need no
        // shift, as they count from the vertex pointer given, which is this call's own first
        // vertex.
        kGeometry(c.renderer, c.texture, g.vertices.data() + c.firstVertex, c.vertices,
                  c.hasIndices ? g.indices.data() + c.firstIndex : nullptr, c.indices);
        break;
      case Call::DrawColor:
        kDrawColor(c.renderer, c.colour[0], c.colour[1], c.colour[2], c.colour[3]);
        break;
      case Call::DrawBlend:
        kDrawBlend(c.renderer, c.blend);
        break;
      case Call::TexColor:
        kTexColor(c.texture, c.colour[0], c.colour[1], c.colour[2]);
        break;
      case Call::TexAlpha:
        kTexAlpha(c.texture, c.colour[3]);
        break;
      case Call::TexBlend:
        kTexBlend(c.texture, c.blend);
        break;
      case Call::Clear:
        kClear(c.renderer);
        break;
    }
  }
  // Stays null when no recorded call named a renderer, and then nothing is presented.
  // MallocCount.cpp also defines this function, and counts the allocations made inside it apart.
  if (g.renderer) SDL_RenderPresent(g.renderer);
}

}  // namespace table::drawList

extern "C" {

int SDL_RenderCopyExF(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src, const SDL_FRect* dst,
                      const double angle, const SDL_FPoint* center, const SDL_RendererFlip flip) {
  if (rec().on) {
    Call& c = push(Call::CopyEx, r, t);
    // The assignment inside the condition is meant: it stores whether the pointer was given and
    // guards the dereference.
    if ((c.hasSrc = src != nullptr)) c.src = *src;
    if ((c.hasDst = dst != nullptr)) c.dst = *dst;
    if ((c.hasCenter = center != nullptr)) c.center = *center;
    c.angle = angle;
    c.flip = flip;
  }
  return kCopyEx(r, t, src, dst, angle, center, flip);
}

int SDL_RenderCopyF(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src, const SDL_FRect* dst) {
  if (rec().on) {
    Call& c = push(Call::Copy, r, t);
    if ((c.hasSrc = src != nullptr)) c.src = *src;
    if ((c.hasDst = dst != nullptr)) c.dst = *dst;
  }
  return kCopy(r, t, src, dst);
}

int SDL_RenderFillRect(SDL_Renderer* r, const SDL_Rect* rect) {
  if (rec().on) {
    Call& c = push(Call::Fill, r);
    if ((c.hasSrc = rect != nullptr)) c.src = *rect;
  }
  return kFill(r, rect);
}

int SDL_RenderGeometry(SDL_Renderer* r, SDL_Texture* t, const SDL_Vertex* vertices, int nv,
                       const int* indices, int ni) {
  Recording& g = rec();
  if (g.on) {
    Call& c = push(Call::Geometry, r, t);
    // Taken before the insert, so it is where this call's vertices begin. After a first call with
    // 4 vertices and 6 indices, the second gets firstVertex 4 and firstIndex 6.
    c.firstVertex = static_cast<int>(g.vertices.size());
    c.vertices = nv;
    if (nv > 0) g.vertices.insert(g.vertices.end(), vertices, vertices + nv);
    c.firstIndex = static_cast<int>(g.indices.size());
    c.indices = ni;
    // hasIndices is set even when ni is 0, so the replay passes null only where the caller did.
    if ((c.hasIndices = indices != nullptr) && ni > 0)
      g.indices.insert(g.indices.end(), indices, indices + ni);
  }
  return kGeometry(r, t, vertices, nv, indices, ni);
}

int SDL_SetRenderDrawColor(SDL_Renderer* r, Uint8 red, Uint8 green, Uint8 blue, Uint8 alpha) {
  if (rec().on) {
    Call& c = push(Call::DrawColor, r);
    c.colour[0] = red;
    c.colour[1] = green;
    c.colour[2] = blue;
    c.colour[3] = alpha;
  }
  return kDrawColor(r, red, green, blue, alpha);
}

int SDL_SetRenderDrawBlendMode(SDL_Renderer* r, SDL_BlendMode mode) {
  if (rec().on) push(Call::DrawBlend, r).blend = mode;
  return kDrawBlend(r, mode);
}

int SDL_SetTextureColorMod(SDL_Texture* t, Uint8 red, Uint8 green, Uint8 blue) {
  if (rec().on) {
    Call& c = push(Call::TexColor, nullptr, t);
    c.colour[0] = red;
    c.colour[1] = green;
    c.colour[2] = blue;
  }
  return kTexColor(t, red, green, blue);
}

int SDL_SetTextureAlphaMod(SDL_Texture* t, Uint8 alpha) {
  // Alpha goes in the fourth slot, the one replay() reads for TexAlpha.
  if (rec().on) push(Call::TexAlpha, nullptr, t).colour[3] = alpha;
  return kTexAlpha(t, alpha);
}

int SDL_SetTextureBlendMode(SDL_Texture* t, SDL_BlendMode mode) {
  if (rec().on) push(Call::TexBlend, nullptr, t).blend = mode;
  return kTexBlend(t, mode);
}

int SDL_RenderClear(SDL_Renderer* r) {
  if (rec().on) push(Call::Clear, r);
  return kClear(r);
}

}  // extern "C"
