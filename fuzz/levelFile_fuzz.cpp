// The level file reader on any text: it never crashes or hangs, a refusal always says why, and
// what it reads keeps the rules the level skeleton builds on (one hero, one goal, pictures only
// from img/, chains no longer than the skeleton keeps, every number finite).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/levelFiles/levelFile.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

bool finite(float v) { return std::isfinite(v); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lumidor;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // Every well-shaped picture exists, so the fuzzer reaches past the picture check.
  const PictureCheck any = [](std::string_view) { return true; };
  LevelFileError error;
  const auto plan = parseLevelFile(text, any, error);
  if (!plan) {
    check(!error.why.empty());
    check(!describe("f", error).empty());
    return 0;
  }
  std::size_t heroes = 0, goals = 0;
  for (const PlanPiece& p : plan->pieces) {
    heroes += p.kind == PlanPiece::Kind::Hero;
    goals += p.kind == PlanPiece::Kind::Goal;
    if (p.kind == PlanPiece::Kind::Picture) {
      check(p.file.rfind("img", 0) == 0 && p.file.find("..") == std::string::npos);
      check(finite(p.picture.w) && finite(p.picture.h) && p.picture.w >= 0 && p.picture.h >= 0);
      check(finite(p.picture.cx) && finite(p.picture.cy) && p.picture.scale > 0);
    }
    check(p.chain.size() <= kMaxChainLinks);
    if (p.orbit) check(std::isfinite(p.orbit->kx) && std::isfinite(p.orbit->px));
  }
  check(heroes == 1 && goals == 1);
  check(plan->pieces.size() <= kMaxPieces);
  // Reading is a function of the text alone.
  LevelFileError again;
  const auto twice = parseLevelFile(text, any, again);
  check(twice && twice->pieces.size() == plan->pieces.size());
  return 0;
}
