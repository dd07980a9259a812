#pragma once

// What a frame can leave out because opaque parts drawn in front of it wholly hide it.
// A first pass over the frame records each primitive's box on the output; pictures add their
// tiles and opaque ones say where they hide what lies behind. Walking that list from the front,
// a coarse grid of output cells remembers what is covered; the drawing pass then skips every
// primitive and every picture tile that lands only on covered cells. Engine-internal.

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

/// A picture cut into square tiles of kTileTexels, each known to be fully opaque, clear (it
/// and the texels bordering it have alpha 0, so even filtering draws nothing there) or mixed.
struct TileMask {
  static constexpr int kTileTexels = 16;
  enum : std::uint8_t { kMixed, kOpaque, kClear };
  int texW = 0, texH = 0, tilesX = 0, tilesY = 0;
  std::vector<std::uint8_t> state;  // row by row
  std::uint8_t at(int i, int j) const { return state[static_cast<std::size_t>(j * tilesX + i)]; }
  bool opaqueAt(int i, int j) const { return at(i, j) == kOpaque; }
  /// Texel columns [x0, x1) of tile column i (and rows likewise).
  int tileX0(int i) const { return i * kTileTexels; }
  int tileX1(int i) const { return i + 1 < tilesX ? (i + 1) * kTileTexels : texW; }
  int tileY0(int j) const { return j * kTileTexels; }
  int tileY1(int j) const { return j + 1 < tilesY ? (j + 1) * kTileTexels : texH; }
};

/// The tiles of RGBA32 pixels (alpha in the fourth byte).
TileMask tileMaskOf(const SDL_Surface& rgba);

/// A box on the output, in pixels: [x0, x1) x [y0, y1).
struct PixelBox {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

class Occlusion {
 public:
  /// Output pixels per side of a grid cell.
  static constexpr int kCell = 8;

  /// Room for a busy frame, so a frame with more to draw than the ones before allocates
  /// nothing.
  Occlusion() {
    items_.reserve(4096);
    shown_.reserve(1u << 17);
    spans_.reserve(2048);
  }

  /// Starts recording a frame for an output of w x h pixels.
  void beginPlan(int w, int h);
  /// Records a primitive covering `box`; returns its number.
  std::size_t add(const PixelBox& box);
  /// The primitive just added is an upright picture drawn over `box` with these tiles (clear
  /// ones are never drawn);
  /// `hides` when it is drawn untinted and unblended by alpha (its opaque tiles hide).
  /// Margin: output pixels at the edge of its opaque region that may still blend with its
  /// transparent texels (filtering) or fall short (rounding).
  void setPicture(const PixelBox& box, const TileMask& tiles, bool hides, float margin);
  /// The primitive just added is an upright box of colour over `box`: drawn as the parts not
  /// hidden; `opaque` when it paints every pixel of it (but `margin` at its edges).
  void setBox(const PixelBox& box, bool opaque, float margin);
  /// The primitive just added paints every pixel of `core` opaque (a box inside its shape).
  void setCore(const PixelBox& core, float margin);
  /// Works out what is hidden (from the front); the drawing pass follows.
  void resolve();

  /// Drawing pass: the next primitive, in the order recorded. False when nothing was recorded
  /// for it (no plan this frame: everything is drawn).
  bool next();
  /// The current primitive is wholly hidden.
  bool hidden() const;
  /// The current primitive's tiles, or null when it is drawn whole.
  const TileMask* tiles() const;
  /// Whether tile (i, j) of the current picture is drawn.
  bool tileShown(int i, int j) const;
  /// The parts of the current box to draw (null and 0: draw it whole).
  const PixelBox* spans(std::size_t& count) const;
  /// Ends the drawing pass: the next frame records again.
  void endDraw() {
    planned_ = false;
    current_ = nullptr;
  }

 private:
  struct Item {
    PixelBox box;
    const TileMask* tiles = nullptr;  // a picture drawn by tiles
    PixelBox picture;                 // its exact box (tiles are laid over it)
    std::size_t firstTile = 0;        // into shown_
    float margin = 0;
    bool isBox = false;   // an upright box of colour
    bool opaque = false;  // which paints every pixel
    bool hides = false;   // a picture whose opaque tiles hide
    bool hidden = false;
    bool partly = false;                       // some of its tiles, or of its box, are hidden
    std::size_t firstSpan = 0, spanCount = 0;  // into spans_
  };
  void splitBox(Item& item);
  bool covered(const PixelBox& b) const;
  void cover(const PixelBox& b);
  PixelBox shrunk(const PixelBox& b, float margin) const;
  void coverPicture(const Item& item);
  PixelBox tileBox(const Item& item, int i, int j) const;

  std::vector<Item> items_;
  std::vector<std::uint8_t> shown_;  // per tile of every picture item
  std::vector<PixelBox> spans_;      // the shown parts of partly hidden boxes
  std::vector<std::uint8_t> cells_;  // 1: covered by something opaque in front
  int w_ = 0, h_ = 0, cellsX_ = 0, cellsY_ = 0;
  bool planned_ = false;
  std::size_t cursor_ = 0;         // the drawing pass's next item
  const Item* current_ = nullptr;  // and the one it is drawing
};

}  // namespace eng
