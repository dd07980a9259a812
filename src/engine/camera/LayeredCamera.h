#pragma once

#include <memory>

#include "engine/display/Group.h"

namespace eng {

class Events;

/// A scrolling view made of layer groups numbered from the front: layer 1 is drawn in front,
/// layer kLayers at the back. Objects live in the layers at world coordinates (their x/y in
/// the layer); the camera only moves the layer groups, so bodies, which use their owner's
/// x/y in its parent, never see the view.
///
/// Each tracking step clamps a copy of the focus position (fx, fy) into the bounds (the focus
/// itself is not moved), then moves every layer of ratio r by 1/damping of the remaining
/// distance towards ((cx - fx) * r, (cy - fy) * r), (cx, cy) being the screen centre.
///
/// The camera holds only non-owning references: when its view, a layer or the focus is
/// removed, tracking skips what is gone. A step allocates nothing.
class LayeredCamera {
 public:
  static constexpr int kLayers = 8;

  /// Creates the view group on top of `parent`, holding the layers (back to front: kLayers
  /// .. 1), each at offset (0, 0) with parallax ratio 1.
  explicit LayeredCamera(Group& parent, Vec2 centre = {240, 160});
  ~LayeredCamera();
  LayeredCamera(const LayeredCamera&) = delete;
  LayeredCamera& operator=(const LayeredCamera&) = delete;

  /// The group holding the layers, to place among the parent's other children. Once it is
  /// gone this is an off-stage group, so late callers cannot touch freed memory.
  Group& view();
  /// Layer n (1 front .. kLayers back; other values are clamped into that range): the group
  /// to create objects in. Once it is gone, an off-stage group whose objects are never drawn.
  Group& layer(int n);
  /// Moves an existing object on top of layer n, keeping its x/y (so its world position).
  /// Removed objects, and objects not owned by a group, are left alone.
  void add(DisplayObject& obj, int n);

  /// The object the view follows; its x/y in its parent are taken as world coordinates.
  void setFocus(DisplayObject& obj);
  void clearFocus();
  /// The focus, or null when there is none or it was removed.
  DisplayObject* focus() const;

  /// How far layer n moves for each point the focus moves (default 1). Ignored when n is out
  /// of range or the ratio is not finite.
  void setParallax(int n, float ratio);
  float parallax(int n) const;

  /// The range the focus position is clamped into before each step. Reversed limits are put
  /// in order; limits that are not finite are ignored. Without bounds the focus is free.
  void setBounds(float xMin, float xMax, float yMin, float yMax);
  Bounds bounds() const;

  /// Each step covers 1/damping of the remaining distance: 1 jumps at once, 2 halves it.
  /// Values below 1 (which would overshoot and grow) or not finite are raised to 1.
  void setDamping(float damping);
  float damping() const;

  /// One tracking step. Does nothing without a live focus or view.
  void track();
  /// Tracks once per frame from `events`' enterFrame, until the listener is dropped
  /// (Events::removeAll, as at the end of a level), stopTracking() runs or the camera is
  /// destroyed. Calling it again replaces the previous listener.
  void trackEvery(Events& events);
  /// Removes the frame listener. The Events given to trackEvery must still be alive.
  void stopTracking();

 private:
  struct State;
  std::shared_ptr<State> state_;  // shared only with the frame listener, which holds it weakly
};

}  // namespace eng
