/*
 * Works out which parts of a frame lie behind opaque ones and hands the answers back one primitive
 * at a time. beginPlan, the add and set calls, resolve and then next run in that order. Answers
 * are matched to primitives by position alone, so the drawing pass must issue the same primitives
 * in the same order as the recording. The cell grid is scratch space for resolve; what lasts into
 * drawing is the flags in items_, the tile flags in shown_ and the box parts in spans_. Boxes
 * being tested are widened and boxes that cover are narrowed, so rounding errs towards drawing.
 */
#include "engine/render/Occlusion.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// Pixels a drawn box may reach past its exact edges (renderers round copies to whole pixels).
constexpr float kSlack = 2;

}  // namespace

TileMask tileMaskOf(const SDL_Surface& s) {
  constexpr int kT = TileMask::kTileTexels;
  TileMask m;
  m.texW = s.w;
  m.texH = s.h;
  // Rounds up: a picture 20 texels wide gets two tiles, the second only 4 texels wide.
  m.tilesX = (s.w + kT - 1) / kT;
  m.tilesY = (s.h + kT - 1) / kT;
  const auto count = static_cast<std::size_t>(m.tilesX) * static_cast<std::size_t>(m.tilesY);
  // Per tile: some texel not opaque; some texel, its border included, not clear.
  std::vector<std::uint8_t> seeThrough(count, 0), inked(count, 0);
  const auto* pixels = static_cast<const std::uint8_t*>(s.pixels);
  for (int y = 0; y < s.h; ++y) {
    const std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(y) * s.pitch;
    const int tj = y / kT;
    // A texel on a tile's edge is filtered into the neighbouring tiles too.
    const int j0 = std::max(0, (y - 1) / kT), j1 = std::min(m.tilesY - 1, (y + 1) / kT);
    for (int x = 0; x < s.w; ++x) {
      const std::uint8_t a = row[4 * x + 3];
      const int ti = x / kT;
      // Transparency counts against the texel's own tile only, while ink spreads to neighbours: an
      // inked texel at x = 16 marks tile 1 and, through (16 - 1) / 16 = 0, tile 0 as well, which
      // then cannot be clear.
      if (a != 255) seeThrough[static_cast<std::size_t>(tj * m.tilesX + ti)] = 1;
      if (a == 0) continue;
      const int i0 = std::max(0, (x - 1) / kT), i1 = std::min(m.tilesX - 1, (x + 1) / kT);
      for (int j = j0; j <= j1; ++j) {
        for (int i = i0; i <= i1; ++i) inked[static_cast<std::size_t>(j * m.tilesX + i)] = 1;
      }
    }
  }
  m.state.resize(count);
  for (std::size_t k = 0; k < count; ++k) {
    m.state[k] = !seeThrough[k] ? TileMask::kOpaque
                 : !inked[k]    ? TileMask::kClear
                                : TileMask::kMixed;
  }
  return m;
}

void Occlusion::beginPlan(int w, int h) {
  items_.clear();
  shown_.clear();
  spans_.clear();
  cursor_ = 0;
  current_ = nullptr;
  // An empty output leaves this false, so resolve does nothing and next returns false, which has
  // everything drawn.
  planned_ = w > 0 && h > 0;
  // The grid is rebuilt only when the size changes; resolve zeroes the cells for each plan.
  if (w != w_ || h != h_) {
    w_ = w;
    h_ = h;
    cellsX_ = (w + kCell - 1) / kCell;
    cellsY_ = (h + kCell - 1) / kCell;
    cells_.assign(static_cast<std::size_t>(std::max(cellsX_ * cellsY_, 0)), 0);
  }
}

std::size_t Occlusion::add(const PixelBox& box) {
  items_.push_back({.box = box});
  return items_.size() - 1;
}

// Fills in the item added last, so add must come first. Only the address of the mask is kept, so
// it must stay alive and in place until drawing ends. With an empty mask the item keeps just its
// box: it can be hidden but hides nothing.
void Occlusion::setPicture(const PixelBox& box, const TileMask& tiles, bool hides, float margin) {
  if (items_.empty() || tiles.state.empty()) return;
  Item& it = items_.back();
  it.tiles = &tiles;
  it.picture = box;
  it.hides = hides;
  it.margin = margin;
  it.firstTile = shown_.size();
  shown_.resize(shown_.size() + tiles.state.size(), 1);
}

void Occlusion::setBox(const PixelBox& box, bool opaque, float margin) {
  if (items_.empty()) return;
  Item& it = items_.back();
  it.isBox = true;
  it.opaque = opaque;
  it.picture = box;
  it.margin = margin;
}

// Does not set isBox, so a shape given only a core is drawn or skipped whole, not split. Here
// picture holds the core, the one part that may cover cells.
void Occlusion::setCore(const PixelBox& core, float margin) {
  if (items_.empty()) return;
  Item& it = items_.back();
  it.opaque = true;
  it.picture = core;
  it.margin = margin;
}

bool Occlusion::covered(const PixelBox& b) const {
  const float x0 = std::max(b.x0 - kSlack, 0.0f), y0 = std::max(b.y0 - kSlack, 0.0f);
  const float x1 = std::min(b.x1 + kSlack, static_cast<float>(w_));
  const float y1 = std::min(b.y1 + kSlack, static_cast<float>(h_));
  if (!(x0 < x1 && y0 < y1)) return !(b.x0 < b.x1);  // NaN or empty: drawn as before
  // Each cell the widened box touches must be marked: a box from 8 to 16 widens to 6 to 18 and so
  // needs cells 0, 1 and 2.
  const int cx0 = static_cast<int>(x0) / kCell, cy0 = static_cast<int>(y0) / kCell;
  // x1 may equal the output width, which divides to one past the last cell: 96 / 8 = 12 in a grid
  // of 12 columns.
  const int cx1 = std::min(static_cast<int>(x1) / kCell, cellsX_ - 1);
  const int cy1 = std::min(static_cast<int>(y1) / kCell, cellsY_ - 1);
  for (int y = cy0; y <= cy1; ++y) {
    const std::uint8_t* row = &cells_[static_cast<std::size_t>(y * cellsX_)];
    for (int x = cx0; x <= cx1; ++x) {
      if (!row[x]) return false;
    }
  }
  return true;
}

PixelBox Occlusion::shrunk(const PixelBox& b, float g) const {
  // An edge at or past the output's shows nothing beyond it: it needs no margin.
  const auto w = static_cast<float>(w_), h = static_cast<float>(h_);
  return {b.x0 <= 0 ? b.x0 : b.x0 + g, b.y0 <= 0 ? b.y0 : b.y0 + g, b.x1 >= w ? b.x1 : b.x1 - g,
          b.y1 >= h ? b.y1 : b.y1 - g};
}

void Occlusion::cover(const PixelBox& b) {
  // Only cells wholly inside the box.
  const float fx0 = std::ceil(std::max(b.x0, 0.0f) / kCell);
  const float fy0 = std::ceil(std::max(b.y0, 0.0f) / kCell);
  const float fx1 = std::floor(std::min(b.x1, static_cast<float>(cellsX_ * kCell)) / kCell);
  const float fy1 = std::floor(std::min(b.y1, static_cast<float>(cellsY_ * kCell)) / kCell);
  // NaN fails these comparisons too, so the casts below only see values within the grid.
  if (!(fx0 < fx1 && fy0 < fy1)) return;
  const int x0 = static_cast<int>(fx0), x1 = static_cast<int>(fx1);
  for (int y = static_cast<int>(fy0); y < static_cast<int>(fy1); ++y) {
    std::fill_n(&cells_[static_cast<std::size_t>(y * cellsX_ + x0)], x1 - x0, std::uint8_t{1});
  }
}

PixelBox Occlusion::tileBox(const Item& it, int i, int j) const {
  const TileMask& m = *it.tiles;
  // Output pixels per texel: 32 texels drawn from 100 to 164 give 2, which puts tile 1 at 132 to
  // 164.
  const float kx = (it.picture.x1 - it.picture.x0) / static_cast<float>(m.texW);
  const float ky = (it.picture.y1 - it.picture.y0) / static_cast<float>(m.texH);
  return {it.picture.x0 + kx * static_cast<float>(m.tileX0(i)),
          it.picture.y0 + ky * static_cast<float>(m.tileY0(j)),
          it.picture.x0 + kx * static_cast<float>(m.tileX1(i)),
          it.picture.y0 + ky * static_cast<float>(m.tileY1(j))};
}

void Occlusion::coverPicture(const Item& it) {
  // A cell is hidden when the cell, grown by the margin, lies inside the picture and on its
  // opaque tiles alone: filtering and rounding at the edge of the opaque part stay visible.
  const TileMask& m = *it.tiles;
  const PixelBox& p = it.picture;
  // Texels per output pixel, the inverse of the factors in tileBox. A picture of no width divides
  // by zero and is turned away by the finite check.
  const float kx = static_cast<float>(m.texW) / (p.x1 - p.x0);
  const float ky = static_cast<float>(m.texH) / (p.y1 - p.y0);
  if (!(kx > 0 && ky > 0) || !std::isfinite(kx) || !std::isfinite(ky)) return;
  const int cx0 = std::max(0, static_cast<int>(std::floor(p.x0 / kCell)));
  const int cy0 = std::max(0, static_cast<int>(std::floor(p.y0 / kCell)));
  const int cx1 = std::min(cellsX_ - 1, static_cast<int>(std::floor(p.x1 / kCell)));
  const int cy1 = std::min(cellsY_ - 1, static_cast<int>(std::floor(p.y1 / kCell)));
  // The tile range a cell spans, or -1 when it reaches past the picture.
  const PixelBox inner = shrunk(p, it.margin);
  // lo and hi are the picture's own edges where shrunk left them alone, and huge values that clamp
  // nothing elsewhere. For a picture starting at 0 with margin 1, cell 0 would grow to -1 and be
  // refused; clamped to lo it starts at 0 and can be covered.
  auto span = [&](int cell, float origin, float k, int texels, float lo, float hi, int& t0,
                  int& t1) {
    // The cell grown by the margin, but not past an edge of the picture beyond the output.
    const float c0 = static_cast<float>(cell * kCell), c1 = static_cast<float>((cell + 1) * kCell);
    const float a = (std::max(c0 - it.margin, lo) - origin) * k;
    const float b = (std::min(c1 + it.margin, hi) - origin) * k;
    if (a < 0 || b > static_cast<float>(texels)) {
      t0 = t1 = -1;
      return;
    }
    t0 = static_cast<int>(a) / TileMask::kTileTexels;
    // At one texel per pixel from origin 0 with margin 1, cell 1 grows to 7 to 17 and needs tiles
    // 0 and 1. The cap keeps a cell ending at the picture's last texel from asking for a tile past
    // the end.
    t1 = std::min(static_cast<int>(std::ceil(b)) / TileMask::kTileTexels,
                  (texels - 1) / TileMask::kTileTexels);
  };
  for (int cy = cy0; cy <= cy1; ++cy) {
    int j0 = 0, j1 = 0;
    span(cy, p.y0, ky, m.texH, inner.y0 == p.y0 ? p.y0 : -1e30f, inner.y1 == p.y1 ? p.y1 : 1e30f,
         j0, j1);
    if (j0 < 0) continue;
    std::uint8_t* row = &cells_[static_cast<std::size_t>(cy * cellsX_)];
    for (int cx = cx0; cx <= cx1; ++cx) {
      if (row[cx]) continue;
      int i0 = 0, i1 = 0;
      span(cx, p.x0, kx, m.texW, inner.x0 == p.x0 ? p.x0 : -1e30f, inner.x1 == p.x1 ? p.x1 : 1e30f,
           i0, i1);
      if (i0 < 0) continue;
      bool solid = true;
      for (int j = j0; j <= j1 && solid; ++j) {
        for (int i = i0; i <= i1 && solid; ++i) solid = m.opaqueAt(i, j);
      }
      if (solid) row[cx] = 1;
    }
  }
}

void Occlusion::resolve() {
  if (!planned_) return;
  std::fill(cells_.begin(), cells_.end(), std::uint8_t{0});
  // Later items are drawn on top, so the walk runs backwards and the grid holds just what lies in
  // front of the current item. Each item is tested before it covers anything; the other way round
  // it would hide itself.
  for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
    Item& item = *it;
    item.hidden = covered(item.box);
    if (item.hidden) continue;
    if (item.tiles) {
      const TileMask& m = *item.tiles;
      for (int j = 0; j < m.tilesY; ++j) {
        for (int i = 0; i < m.tilesX; ++i) {
          // Clear tiles are dropped even with nothing in front of them.
          const bool hide = m.at(i, j) == TileMask::kClear || covered(tileBox(item, i, j));
          shown_[item.firstTile + static_cast<std::size_t>(j * m.tilesX + i)] = !hide;
          item.partly = item.partly || hide;
        }
      }
      if (item.hides) coverPicture(item);
    } else {
      // Must come before cover, or the box would find its own cells marked and lose its visible
      // parts.
      if (item.isBox) splitBox(item);
      if (item.opaque) cover(shrunk(item.picture, item.margin));
    }
  }
}

void Occlusion::splitBox(Item& it) {
  // Per row of cells, the runs of cells not covered, cut to the box.
  const PixelBox& b = it.picture;
  const float x0 = std::max(b.x0 - kSlack, 0.0f), y0 = std::max(b.y0 - kSlack, 0.0f);
  const float x1 = std::min(b.x1 + kSlack, static_cast<float>(w_));
  const float y1 = std::min(b.y1 + kSlack, static_cast<float>(h_));
  if (!(x0 < x1 && y0 < y1)) return;
  const int cx0 = static_cast<int>(x0) / kCell, cy0 = static_cast<int>(y0) / kCell;
  const int cx1 = std::min(static_cast<int>(x1) / kCell, cellsX_ - 1);
  const int cy1 = std::min(static_cast<int>(y1) / kCell, cellsY_ - 1);
  const std::size_t first = spans_.size();
  bool hiddenCell = false;
  for (int y = cy0; y <= cy1; ++y) {
    const std::uint8_t* row = &cells_[static_cast<std::size_t>(y * cellsX_)];
    // The range includes the slack around the box, but parts are cut to the exact box, so a run
    // lying only in the slack comes out empty and is dropped.
    for (int x = cx0; x <= cx1;) {
      if (row[x]) {
        hiddenCell = true;
        ++x;
        continue;
      }
      int end = x + 1;
      while (end <= cx1 && !row[end]) ++end;
      const PixelBox part{std::max(b.x0, static_cast<float>(x * kCell)),
                          std::max(b.y0, static_cast<float>(y * kCell)),
                          std::min(b.x1, static_cast<float>(end * kCell)),
                          std::min(b.y1, static_cast<float>((y + 1) * kCell))};
      if (part.x0 < part.x1 && part.y0 < part.y1) {
        // The same run as the row above grows that span instead.
        PixelBox* above = spans_.size() > first ? &spans_.back() : nullptr;
        // Only the last span is compared, so rows with one equal run merge into a tall span, while
        // rows holding two runs each stay separate.
        if (above && above->x0 == part.x0 && above->x1 == part.x1 && above->y1 == part.y0) {
          above->y1 = part.y1;
        } else {
          spans_.push_back(part);
        }
      }
      x = end;
    }
  }
  // Nothing in front: the spans are given back and partly stays false, so the box is drawn whole
  // in one go.
  if (!hiddenCell) {
    spans_.resize(first);
    return;
  }
  it.partly = true;
  // Kept as an index, since spans_ may reallocate while later boxes are split.
  it.firstSpan = first;
  it.spanCount = spans_.size() - first;
}

bool Occlusion::next() {
  // Past the last recorded item this is null, and hidden, tiles and spans then all answer that the
  // primitive is drawn whole.
  current_ = planned_ && cursor_ < items_.size() ? &items_[cursor_++] : nullptr;
  return current_ != nullptr;
}

bool Occlusion::hidden() const { return current_ && current_->hidden; }

const TileMask* Occlusion::tiles() const {
  return current_ && current_->partly ? current_->tiles : nullptr;
}

const PixelBox* Occlusion::spans(std::size_t& count) const {
  count = 0;
  // A non-null result with a count of 0 means no part of the box is left to draw, so callers must
  // test the pointer, not the count. The pointer holds until the next beginPlan.
  if (!current_ || !current_->isBox || !current_->partly) return nullptr;
  count = current_->spanCount;
  return spans_.data() + current_->firstSpan;
}

// Call only after tiles() has returned a mask: neither current_ nor its tiles is checked here.
bool Occlusion::tileShown(int i, int j) const {
  const Item& it = *current_;
  return shown_[it.firstTile + static_cast<std::size_t>(j * it.tiles->tilesX + i)] != 0;
}

}  // namespace eng
