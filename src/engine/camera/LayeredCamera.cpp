/*
 * Scrolls a stack of layer groups so that a focus object stays near a chosen screen point. The
 * setters only store focus, ratios, bounds and damping in one shared state; nothing moves until a
 * tracking step reads them, either called directly or run by the enterFrame listener. Groups and
 * focus are looked up through their Refs at each use, since they can be removed at any time
 * between calls.
 */
#include "engine/camera/LayeredCamera.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/input/Events.h"

namespace eng {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

int clampLayer(int n) { return std::clamp(n, 1, LayeredCamera::kLayers); }
bool validLayer(int n) { return n >= 1 && n <= LayeredCamera::kLayers; }

}  // namespace

// Kept behind a shared_ptr so the frame listener can test whether the camera still exists before
// it steps.
struct LayeredCamera::State {
  Vec2 centre;
  Ref<Group> view;
  std::array<Ref<Group>, kLayers> layers;  // [0] is layer 1, the front
  std::array<float, kLayers> ratios;
  Ref<DisplayObject> focus;
  Bounds bounds{-kInf, -kInf, kInf, kInf};
  float damping = 1;
  Events* events = nullptr;
  ListenerId listener = 0;
  // Handed out once the real groups are gone, so a late caller builds into nothing drawn.
  std::shared_ptr<Group> offStage;

  Group& fallback() {
    if (!offStage) offStage = std::make_shared<Group>();
    return *offStage;
  }

  void track() {
    const DisplayObject* f = focus.get();
    if (!f || !view) return;
    const float fx = std::clamp(f->x(), bounds.xMin, bounds.xMax);
    const float fy = std::clamp(f->y(), bounds.yMin, bounds.yMax);
    // NaN passes through clamp, and so does infinity while the bounds are still infinite. Once
    // written to a layer it would stay, since each step starts from the layer's current position.
    if (!std::isfinite(fx) || !std::isfinite(fy)) return;
    for (int i = 0; i < kLayers; ++i) {
      Group* g = layers[static_cast<size_t>(i)].get();
      if (!g) continue;
      const float r = ratios[static_cast<size_t>(i)];
      const float tx = (centre.x - fx) * r;
      const float ty = (centre.y - fy) * r;
      // With centre x 240, focus x 300 and ratio 0.5 the target is -30; at damping 2 a layer at 0
      // moves to -15, then to -22.5.
      g->setPosition(g->x() + (tx - g->x()) / damping, g->y() + (ty - g->y()) / damping);
    }
  }
};

LayeredCamera::LayeredCamera(Group& parent, Vec2 centre) : state_(std::make_shared<State>()) {
  state_->centre = centre;
  state_->ratios.fill(1.0f);
  Group& view = parent.add<Group>();
  state_->view = view;
  // Drawn first to last: the back layer goes in first.
  for (int n = kLayers; n >= 1; --n) state_->layers[static_cast<size_t>(n - 1)] = view.add<Group>();
}

// The frame listener holds the state weakly, so it turns into a no-op with the camera.
LayeredCamera::~LayeredCamera() = default;

Group& LayeredCamera::view() {
  Group* v = state_->view.get();
  return v ? *v : state_->fallback();
}

Group& LayeredCamera::layer(int n) {
  Group* g = state_->layers[static_cast<size_t>(clampLayer(n) - 1)].get();
  return g ? *g : state_->fallback();
}

void LayeredCamera::add(DisplayObject& obj, int n) {
  if (obj.isRemoved()) return;
  Group* g = state_->layers[static_cast<size_t>(clampLayer(n) - 1)].get();
  if (g) g->insert(obj);
}

void LayeredCamera::setFocus(DisplayObject& obj) {
  // A Ref needs an owned object; one outside any group could never be drawn anyway.
  if (obj.weak_from_this().expired()) return;
  state_->focus = obj;
}
void LayeredCamera::clearFocus() { state_->focus.reset(); }
DisplayObject* LayeredCamera::focus() const { return state_->focus.get(); }

void LayeredCamera::setParallax(int n, float ratio) {
  if (validLayer(n) && std::isfinite(ratio)) state_->ratios[static_cast<size_t>(n - 1)] = ratio;
}

float LayeredCamera::parallax(int n) const {
  return validLayer(n) ? state_->ratios[static_cast<size_t>(n - 1)] : 1.0f;
}

void LayeredCamera::setBounds(float xMin, float xMax, float yMin, float yMax) {
  Bounds& b = state_->bounds;
  // Each axis is judged alone: a pair with a limit that is not finite leaves that axis as it was,
  // while the other still changes. So (100, 0, NaN, 50) sets x to 0..100 and keeps y.
  if (std::isfinite(xMin) && std::isfinite(xMax)) {
    b.xMin = std::min(xMin, xMax);
    b.xMax = std::max(xMin, xMax);
  }
  if (std::isfinite(yMin) && std::isfinite(yMax)) {
    b.yMin = std::min(yMin, yMax);
    b.yMax = std::max(yMin, yMax);
  }
}

Bounds LayeredCamera::bounds() const { return state_->bounds; }

void LayeredCamera::setDamping(float damping) {
  // track() divides by this, so it must never be 0.
  state_->damping = (std::isfinite(damping) && damping > 1.0f) ? damping : 1.0f;
}

float LayeredCamera::damping() const { return state_->damping; }

void LayeredCamera::track() { state_->track(); }

void LayeredCamera::trackEvery(Events& events) {
  // Only one listener id is remembered; without this the earlier listener would go on and the
  // layers would step twice a frame.
  stopTracking();
  std::weak_ptr<State> weak = state_;
  state_->events = &events;
  state_->listener = events.addEnterFrame([weak] {
    if (auto s = weak.lock()) s->track();
  });
}

void LayeredCamera::stopTracking() {
  // After Events::removeAll the id is unknown, which remove ignores.
  if (state_->events) state_->events->remove(state_->listener);
  // Forgetting the Events makes a repeated call do nothing.
  state_->events = nullptr;
  state_->listener = 0;
}

}  // namespace eng
