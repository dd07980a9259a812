#include "engine/render/FrameDrawer.h"

#include <SDL.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Stage.h"

namespace eng {
namespace {

constexpr Color kSolidColour{40, 255, 90, 230};
constexpr Color kSensorColour{255, 170, 0, 230};
constexpr Color kFocusColour{255, 230, 40, 255};
constexpr Color kFocusShadow{0, 0, 0, 160};
constexpr float kDebugLine = 1.0f;

}  // namespace

void drawFocusRing(RenderContext& rc, const DisplayObject& obj) {
  const Bounds b = obj.contentBounds();
  constexpr float kPad = 3;
  const float w = b.width() + 2 * kPad, h = b.height() + 2 * kPad;
  const Affine t = Affine::fromTRS((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2, 0, 1, 1);
  const float radius = std::min(6.0f, std::min(w, h) / 2);
  rc.strokeRoundedRect(t, w, h, radius, 4.0f, kFocusShadow);  // readable on light art too
  rc.strokeRoundedRect(t, w, h, radius, 2.0f, kFocusColour);
}

namespace {

bool onStage(const DisplayObject& obj) {
  for (const DisplayObject* p = &obj; p; p = p->parent()) {
    if (!p->isVisible() || p->isRemoved()) return false;
  }
  return true;
}

}  // namespace

void drawBodies(RenderContext& rc, const PhysicsWorld& world) {
  Vec2 pts[b2_maxPolygonVertices];
  for (const Body* body : world.bodies()) {
    const b2Body* raw = body ? body->raw() : nullptr;
    if (!raw) continue;
    // The body lives in its owner's parent coordinates (a scrolled camera layer included).
    const Group* parent = body->owner().parent();
    const Affine parentT = parent ? parent->contentTransform() : Affine{};
    const b2Vec2 pos = raw->GetPosition();
    // A static body turns with its owner; a circle spinning on the spot leaves Box2D's angle
    // alone, so the owner shows the spin.
    const float degrees = body->type() == BodyType::Static
                              ? body->owner().rotation()
                              : raw->GetAngle() * 180.0f / std::numbers::pi_v<float>;
    const Affine t =
        parentT * Affine::fromTRS(pos.x * kPointsPerMetre, pos.y * kPointsPerMetre, degrees, 1, 1);
    for (const b2Fixture* f = raw->GetFixtureList(); f; f = f->GetNext()) {
      const Color col = f->IsSensor() ? kSensorColour : kSolidColour;
      const b2Shape* shape = f->GetShape();
      switch (shape->GetType()) {
        case b2Shape::e_circle: {
          const auto* c = static_cast<const b2CircleShape*>(shape);
          const Affine ct =
              t * Affine::fromTRS(c->m_p.x * kPointsPerMetre, c->m_p.y * kPointsPerMetre, 0, 1, 1);
          const float r = c->m_radius * kPointsPerMetre;
          rc.strokeEllipse(ct, r, r, kDebugLine, col);
          rc.line(ct, {0, 0}, {r, 0}, kDebugLine, col);  // shows the spin
          break;
        }
        case b2Shape::e_polygon: {
          const auto* p = static_cast<const b2PolygonShape*>(shape);
          const int n = std::min(p->m_count, static_cast<int>(b2_maxPolygonVertices));
          for (int i = 0; i < n; ++i)
            pts[i] = {p->m_vertices[i].x * kPointsPerMetre, p->m_vertices[i].y * kPointsPerMetre};
          rc.strokePolyline(t, pts, n, true, kDebugLine, col);
          break;
        }
        case b2Shape::e_edge: {
          const auto* e = static_cast<const b2EdgeShape*>(shape);
          rc.line(t, {e->m_vertex1.x * kPointsPerMetre, e->m_vertex1.y * kPointsPerMetre},
                  {e->m_vertex2.x * kPointsPerMetre, e->m_vertex2.y * kPointsPerMetre}, kDebugLine,
                  col);
          break;
        }
        case b2Shape::e_chain: {
          const auto* ch = static_cast<const b2ChainShape*>(shape);
          for (int i = 0; i + 1 < ch->m_count; ++i) {
            rc.line(t,
                    {ch->m_vertices[i].x * kPointsPerMetre, ch->m_vertices[i].y * kPointsPerMetre},
                    {ch->m_vertices[i + 1].x * kPointsPerMetre,
                     ch->m_vertices[i + 1].y * kPointsPerMetre},
                    kDebugLine, col);
          }
          break;
        }
        default:
          break;
      }
    }
  }
}

Letterbox letterbox(int outW, int outH) {
  Letterbox f;
  if (outW <= 0 || outH <= 0) return f;
  const auto w = static_cast<float>(outW), h = static_cast<float>(outH);
  f.scale = std::min(w / kContentWidth, h / kContentHeight);
  f.offsetX = (w - kContentWidth * f.scale) / 2;
  f.offsetY = (h - kContentHeight * f.scale) / 2;
  return f;
}

namespace {

// One child as Group::draw draws it, the focus ring with it.
void drawChild(RenderContext& rc, const DisplayObject& c, const Affine& t, float a) {
  if (!c.isVisible() || rc.skips(c)) return;
  c.draw(rc, t, a);
  if (&c == rc.focusRing) drawFocusRing(rc, c);
}

// The stage with the body outlines over the scene's own group and under what lies above it:
// its overlay (the clock, the pause strip, panels) and the system layer.
void drawWithBodies(RenderContext& rc, Stage& stage, const PhysicsWorld& world) {
  Group& root = stage.root();
  const Affine rootT = root.localTransform();
  const float rootA = root.alpha();
  if (rootA <= 0) return;
  const Group& layer = stage.sceneLayer();
  for (const auto& c : root.children()) {
    if (c.get() != &layer) {
      drawChild(rc, *c, rootT, rootA);
      continue;
    }
    if (!layer.isVisible() || layer.alpha() <= 0) continue;
    const Affine t = rootT * layer.localTransform();
    const float a = rootA * layer.alpha();
    for (const auto& s : layer.children()) {
      drawChild(rc, *s, t, a);
      if (s.get() == &stage.sceneGroup()) drawBodies(rc, world);
    }
  }
}

// Everything a frame shows, in order; drawn or only fingerprinted, as the context is set.
void drawContents(RenderContext& rc, Stage& stage, const Renderer::Extras& extras) {
  // The ring shows while keys are in use (a mouse or touch player does not need it); it and
  // the hidden controls are handled where their objects are drawn.
  rc.focusRing = nullptr;
  rc.skipped = nullptr;
  if (extras.focus) {
    const DisplayObject* f = extras.focus->focused();
    if (f && extras.focus->keysInUse() && onStage(*f)) rc.focusRing = f;
    rc.skipped = &extras.focus->hiddenControls();
  }
  Group& root = stage.root();
  if (root.isVisible()) {
    if (extras.debugBodies) {
      drawWithBodies(rc, stage, *extras.debugBodies);
    } else {
      root.draw(rc, Affine{}, 1.0f);
    }
  }
  if (extras.fadeAlpha > 0) rc.fillOutput(Color{0, 0, 0, 255}.faded(extras.fadeAlpha));
}

}  // namespace

void drawFrame(RenderContext& rc, Stage& stage, const Renderer::Extras& extras) {
  SDL_Renderer* r = rc.sdl();
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  rc.beginFrame();
  // Where everything lands first, so what opaque parts in front hide is left out.
  rc.beginPlan();
  drawContents(rc, stage, extras);
  rc.endPlan();
  drawContents(rc, stage, extras);
  rc.endFrame();
}

std::uint64_t frameSignature(RenderContext& rc, Stage& stage, const Renderer::Extras& extras) {
  rc.beginSignature();
  drawContents(rc, stage, extras);
  return rc.endSignature();
}

}  // namespace eng
