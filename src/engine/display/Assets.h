#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace eng {

/// A decoded image file. Renderers make their textures from its pixels; once they have, the
/// pixels may be let go (and are decoded again if another renderer asks).
struct Picture {
  std::string file;
  SDL_Surface* surface = nullptr;
  int pixelWidth = 0, pixelHeight = 0;
  bool opaque = false;  ///< no transparent pixel: drawn without blending when untinted
  /// Set once the pixels (or the failure to decode them) are known: at once when decoding on
  /// the caller's thread, later when decoding in the background.
  std::atomic<bool> ready{false};
  bool failed = false;        ///< valid once ready: the file did not decode
  std::uint64_t askedAt = 0;  ///< Assets' own: the scene it was last asked for by
  bool textureGone = false;   ///< Assets' own: a renderer dropped the texture it made
  Picture() = default;
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  ~Picture();
};

using LogFn = std::function<void(const std::string&)>;

/// Loads pictures by the game's file names ("img/pixel.png") from the asset folder, once each.
/// A missing file logs one line and gives null (the caller draws a placeholder); a file that
/// does not decode logs one line and draws the placeholder too.
///
/// With background decoding on (a window), picture() returns at once and the pixels come from
/// worker threads, so entering a scene with big scenery never stalls a frame. Without it
/// (headless) picture() reads only the PNG header for the size, and the pixels are decoded on
/// the spot when a renderer (a screenshot) first asks for them: a run that draws nothing
/// decodes nothing.
class Assets {
 public:
  Assets(std::filesystem::path root, LogFn log);
  ~Assets();
  Assets(const Assets&) = delete;
  Assets& operator=(const Assets&) = delete;

  const Picture* picture(std::string_view file);
  std::filesystem::path path(const std::string& file) const { return root_ / file; }
  const std::filesystem::path& root() const { return root_; }

  void setBackgroundDecoding(bool on);
  /// Decodes every PNG of `folder` ("img/fase11") on the workers, ahead of the scene that
  /// shows them, so entering it finds their pixels ready; pictures let go since are decoded
  /// again. Does nothing without background decoding (headless runs decode when drawn).
  /// Returns the pictures queued. What the next scene entered does not ask for is let go
  /// (see sceneEntered).
  int prefetch(const std::string& folder);
  /// The engine's call once a scene has been built: pictures decoded ahead that neither this
  /// scene nor its prefetch asked for are let go (or no longer decoded), as the scene they
  /// were meant for was not the one entered; so are the pixels an earlier scene asked for and
  /// never had drawn (hidden, or off screen). Asking for one later decodes it again, aside.
  void sceneEntered();
  /// Pictures decoded (or decoding) ahead that no scene has asked for yet.
  std::size_t picturesAhead() const { return ahead_.size(); }
  /// The picture's pixels, decoded again if they were let go; waits for a background decode.
  /// Null when the file does not decode. Main thread.
  SDL_Surface* pixels(const Picture& picture);
  /// Lets the pixels go (a texture holds them now).
  void releasePixels(const Picture& picture);
  /// A renderer dropped the picture's texture: asked for again (a scene entered once more),
  /// it is decoded again on the workers at once, not on the main thread when first drawn.
  void textureDropped(const Picture& picture);
  /// With background decoding, queues a picture whose pixels were let go and returns true:
  /// the caller draws it once it is ready again. False when it has pixels, failed, or is
  /// decoded on the spot (headless) by pixels().
  bool decodeAside(const Picture& picture);
  /// Blocks until every background decode asked for so far is done.
  void waitForDecodes();
  /// Main thread, once a frame: says what the workers found (an unreadable file).
  void update();
  /// Bytes of decoded pixels held now, of every picture or of those under `folder`
  /// ("img/fase11").
  std::size_t pixelBytes(std::string_view folder = {}) const;

 private:
  void decode(Picture& picture);
  void work();
  Picture* find(const Picture& picture);
  void queue(Picture& picture);
  /// Frees what a picture decoded ahead holds, or takes it off the queue; false while a
  /// worker is decoding it.
  bool letGo(Picture& picture);

  std::filesystem::path root_;
  LogFn log_;
  std::map<std::string, std::unique_ptr<Picture>, std::less<>> pictures_;

  // Background decoding.
  bool background_ = false;
  std::vector<std::thread> workers_;
  mutable std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<Picture*> queue_;
  std::vector<std::string> lines_;  // log lines from the workers
  int busy_ = 0;
  bool quit_ = false;

  // Decoded ahead (main thread): each picture with the number of the scene change its
  // prefetch was last asked at; pictures let go that way, decoded again when asked for; and
  // those a worker was still decoding when they were let go.
  std::map<Picture*, std::uint64_t> ahead_;
  std::vector<Picture*> dropped_, dropLater_;
  std::uint64_t scenesEntered_ = 0;
};

/// The system font, found through fontconfig, opened per pixel size and weight on demand.
class Fonts {
 public:
  /// With `searchNow` false the font files are looked for only at startSearch() or the first
  /// use, so a window's first frame does not share the processor with fontconfig.
  explicit Fonts(LogFn log, bool searchNow = true);
  ~Fonts();
  /// Starts looking for the font files on a thread of their own (once).
  void startSearch();
  /// Waits for a search under way to end (fontconfig may be writing its cache); starts none.
  void finishSearch();
  /// Size of a line of text in points at `size` points. Works without a window. A string of
  /// digits alone is measured from the digits' widths, so a ticking clock shapes no text.
  void measure(const std::string& text, float size, bool bold, float& width, float& height);
  /// A font for rasterising at `pixelSize` pixels; null when no font could be opened. Valid
  /// until the next call (the cache of open sizes is bounded).
  TTF_Font* font(int pixelSize, bool bold);
  /// The pixel widths of "0" to "9" as the font lays each out alone, and the line height.
  /// A run of digits is as wide as the sum of its digits' widths (the system fonts' digits are
  /// tabular and unkerned). Null when no font could be opened; valid like font().
  struct Digits {
    std::array<int, 10> width{};
    int height = 0;
  };
  const Digits* digits(int pixelSize, bool bold);
  const std::string& regularPath() {
    ready();
    return regular_;
  }

 private:
  struct Open {
    TTF_Font* font = nullptr;
    std::optional<Digits> digits;
  };
  Open* open(int pixelSize, bool bold);
  /// Finds the font files (on the search thread).
  void find();
  /// Waits for the search (or searches here, when it never started), once; every use of the
  /// files goes through it.
  void ready();
  LogFn log_;
  std::thread search_;  // fontconfig reads its setup for tens of milliseconds: a window opens
                        // meanwhile
  bool found_ = false;  // the search is over and its result said
  std::string regular_, bold_;
  std::map<std::pair<int, bool>, Open> open_;
};

/// True for a non-empty string of ASCII digits alone (drawn from the digit glyphs).
inline bool isDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace eng
