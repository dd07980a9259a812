/*
 * Draws the result of a finished world run as a table on one rounded panel. The rows fill a left
 * block and then a right one under repeated headings, and two lines of totals follow below the
 * longer block. Everything is placed from the panel's left and top, and the panel's height follows
 * from the number of rows.
 */
#include "game/desktop/timeAttack/worldSplits.h"

#include <string>

#include "engine/display/Display.h"
#include "engine/display/Group.h"
#include "engine/display/Shapes.h"
#include "engine/display/Text.h"
#include "game/config.h"
#include "game/desktop/timeAttack/frameTime.h"

namespace lumidor {

namespace {

// Below the end picture's banner and above the buttons, in two blocks of rows side by side.
constexpr float kPanelW = 448, kPanelTop = 110, kRowH = 11, kSize = 9, kPad = 4;
constexpr float kBlockW = kPanelW / 2;
constexpr std::array<float, 4> kColumnX{20, 72, 132, 192};  // from a block's left
constexpr eng::Color kPanel{20, 28, 48, 225};
constexpr eng::Color kPlain{235, 235, 245, 255};
constexpr eng::Color kAhead{67, 199, 67, 255};
constexpr eng::Color kBehind{235, 64, 52, 255};
constexpr eng::Color kGold{255, 205, 60, 255};

// "mundo01.fase13_2" -> "13-2": the level as its map button names it.
std::string levelLabel(const std::string& scene) {
  // The last "fase" counts, and the 4 skips its letters; a name without it is shown whole.
  const std::size_t at = scene.rfind("fase");
  std::string label = at == std::string::npos ? scene : scene.substr(at + 4);
  for (char& c : label)
    if (c == '_') c = '-';
  return label;
}

}  // namespace

void showWorldSplits(eng::Display& display, eng::Group& group, const WorldRun::Result& result) {
  const float cx = config::kContentWidth / 2;
  const float left = cx - kPanelW / 2;
  // Rounded up, so the left block takes the odd row: 13 rows make 7 and 6. With no rows this is 0,
  // but then the loop that divides by it never runs.
  const std::size_t perBlock = (result.rows.size() + 1) / 2;
  // One heading line and the rows, two lines of totals, and the padding: 7 rows a block give 88 +
  // 22 + 12 + 2 = 124.
  const float h = kRowH * static_cast<float>(perBlock + 1) + 2 * kRowH + 3 * kPad + 2;
  eng::RoundedRect& panel = display.newRoundedRect(group, left, kPanelTop, kPanelW, h, 8);
  panel.paint.fill = kPanel;
  auto cell = [&](const std::string& text, std::size_t block, std::size_t column, float y,
                  eng::Color colour) -> eng::Text& {
    eng::Text& t = display.newText(group, text, 0, y, kSize, true);
    t.setX(left + kBlockW * static_cast<float>(block) + kColumnX[column]);
    t.color = colour;
    return t;
  };
  const float top = kPanelTop + kPad;
  for (std::size_t block = 0; block < 2; ++block) {
    cell("Level", block, 0, top, kPlain);
    cell("Time", block, 1, top, kPlain);
    cell("Split", block, 2, top, kPlain);
    cell(result.best ? "Best run" : "", block, 3, top, kPlain);
  }
  for (std::size_t i = 0; i < result.rows.size(); ++i) {
    const WorldRun::Row& row = result.rows[i];
    const std::size_t block = i / perBlock;
    const float y = top + kRowH * static_cast<float>(i % perBlock + 1);
    cell(levelLabel(row.split.scene), block, 0, y, kPlain);
    // Without a best run to compare with, finish() leaves bestSegment true in every row, so gold
    // also asks for result.best.
    cell(frameTime(row.split.time), block, 1, y, row.bestSegment && result.best ? kGold : kPlain);
    eng::Text& at = cell(frameTime(row.at), block, 2, y, kPlain);
    at.myName = "split." + row.split.scene;
    if (row.delta) {
      // frameDifference takes unsigned counts, so the sign is carried by the order of the
      // arguments: a delta of -40 becomes (0, 40) and reads "-0:01.33".
      const std::uint64_t size =
          static_cast<std::uint64_t>(*row.delta < 0 ? -*row.delta : *row.delta);
      cell(*row.delta < 0 ? frameDifference(0, size) : frameDifference(size, 0), block, 3, y,
           *row.delta <= 0 ? kAhead : kBehind);
    }
  }
  float y = top + kRowH * static_cast<float>(perBlock + 1) + kPad;
  std::string total = "World " + frameTime(result.time);
  if (result.best) total += "   best " + frameTime(*result.best);
  // A first run has no earlier best to beat: it gets no "new best!", though its total is still
  // green.
  if (result.newBest && result.best) total += "   new best!";
  eng::Text& time = display.newText(group, total, 0, y, kSize + 1, true);
  time.setX(cx);
  time.color = result.newBest ? kAhead : kPlain;
  time.myName = "worldTime";
  y += kRowH + 1;
  eng::Text& sum = display.newText(group, "Sum of best segments " + frameTime(result.sumOfBest), 0,
                                   y, kSize, true);
  sum.setX(cx);
  sum.color = kGold;
  sum.myName = "sumOfBest";
}

}  // namespace lumidor
