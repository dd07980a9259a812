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

constexpr float kPanelW = 300, kPanelTop = 6, kRowH = 12.5f, kSize = 10;
constexpr std::array<float, 4> kColumnX{-110, -40, 40, 110};  // from the centre
constexpr eng::Color kPanel{20, 28, 48, 225};
constexpr eng::Color kPlain{235, 235, 245, 255};
constexpr eng::Color kAhead{67, 199, 67, 255};
constexpr eng::Color kBehind{235, 64, 52, 255};
constexpr eng::Color kGold{255, 205, 60, 255};

// "mundo01.fase13_2" -> "13-2": the level as its map button names it.
std::string levelLabel(const std::string& scene) {
  const std::size_t at = scene.rfind("fase");
  std::string label = at == std::string::npos ? scene : scene.substr(at + 4);
  for (char& c : label)
    if (c == '_') c = '-';
  return label;
}

}  // namespace

void showWorldSplits(eng::Display& display, eng::Group& group, const WorldRun::Result& result) {
  const float cx = config::kContentWidth / 2;
  const float h = kRowH * static_cast<float>(result.rows.size() + 4) + 8;
  eng::RoundedRect& panel =
      display.newRoundedRect(group, cx - kPanelW / 2, kPanelTop, kPanelW, h, 8);
  panel.paint.fill = kPanel;
  float y = kPanelTop + 4;
  auto cell = [&](const std::string& text, std::size_t column, eng::Color colour) -> eng::Text& {
    eng::Text& t = display.newText(group, text, 0, y, kSize, true);
    t.setX(cx + kColumnX[column]);
    t.color = colour;
    return t;
  };
  cell("Level", 0, kPlain);
  cell("Time", 1, kPlain);
  cell("Split", 2, kPlain);
  cell(result.best ? "Best run" : "", 3, kPlain);
  for (const WorldRun::Row& row : result.rows) {
    y += kRowH;
    cell(levelLabel(row.split.scene), 0, kPlain);
    cell(frameTime(row.split.time), 1, row.bestSegment && result.best ? kGold : kPlain);
    eng::Text& at = cell(frameTime(row.at), 2, kPlain);
    at.myName = "split." + row.split.scene;
    if (row.delta) {
      const std::uint64_t size =
          static_cast<std::uint64_t>(*row.delta < 0 ? -*row.delta : *row.delta);
      cell(*row.delta < 0 ? frameDifference(0, size) : frameDifference(size, 0), 3,
           *row.delta <= 0 ? kAhead : kBehind);
    }
  }
  y += kRowH * 1.5f;
  std::string total = "World " + frameTime(result.time);
  if (result.best) total += "   best " + frameTime(*result.best);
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
