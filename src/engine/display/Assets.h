#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace eng {

/// A decoded image file. Pixels stay in memory; renderers make their textures from it.
struct Picture {
  SDL_Surface* surface = nullptr;
  int pixelWidth = 0, pixelHeight = 0;
  bool opaque = false;  ///< no transparent pixel: drawn without blending when untinted
  Picture() = default;
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  ~Picture();
};

using LogFn = std::function<void(const std::string&)>;

/// Loads pictures by the game's file names ("img/pixel.png") from the asset folder, once each.
/// A missing or broken file logs one line and gives null (the caller draws a placeholder).
class Assets {
 public:
  Assets(std::filesystem::path root, LogFn log);
  ~Assets();
  const Picture* picture(const std::string& file);
  std::filesystem::path path(const std::string& file) const { return root_ / file; }
  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
  LogFn log_;
  std::map<std::string, std::unique_ptr<Picture>, std::less<>> pictures_;
};

/// The system font, found through fontconfig, opened per pixel size and weight on demand.
class Fonts {
 public:
  explicit Fonts(LogFn log);
  ~Fonts();
  /// Size of a line of text in points at `size` points. Works without a window.
  void measure(const std::string& text, float size, bool bold, float& width, float& height);
  /// A font for rasterising at `pixelSize` pixels; null when no font could be opened. Valid
  /// until the next call (the cache of open sizes is bounded).
  TTF_Font* font(int pixelSize, bool bold);
  const std::string& regularPath() const { return regular_; }

 private:
  LogFn log_;
  std::string regular_, bold_;
  std::map<std::pair<int, bool>, TTF_Font*> open_;
};

}  // namespace eng
