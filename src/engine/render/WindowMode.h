#pragma once

namespace eng {

/// Where a window sits on the desktop: covering it (desktop fullscreen) or a window of
/// width x height (screen coordinates, as SDL_SetWindowSize takes them).
struct WindowMode {
  bool fullscreen = false;
  int width = 960;
  int height = 640;
  bool operator==(const WindowMode&) const = default;
};
/// A window's size in screen coordinates.
struct WindowSize {
  int width = 0;
  int height = 0;
  bool operator==(const WindowSize&) const = default;
};
/// `want` when it fits inside `usable`, else the largest size of its shape that does.
WindowSize fitWindowSize(WindowSize want, WindowSize usable);

}  // namespace eng
