// The editor's commands on a level plan, and the history that undoes them.

#include "game/editor/editorCommands.h"

#include <gtest/gtest.h>

#include <string>

#include "game/editor/editHistory.h"
#include "game/levelFiles/levelWriter.h"

namespace lumidor::test {
namespace {

using Kind = PlanPiece::Kind;

const PaletteEntry& entry(const std::string& name) {
  for (const PaletteEntry& e : palette())
    if (name == e.name) return e;
  // A wrong name marks the test as failed but still has to return a reference, so the first entry
  // stands in and the test runs on.
  ADD_FAILURE() << "no palette entry " << name;
  return palette().front();
}

// What the loader reads from the plan's file; nothing when it refuses it.
std::optional<LevelPlan> readBack(const LevelPlan& plan) {
  LevelFileError error;
  // The callback says yes to whatever the parser asks it, so a refusal comes from the written plan
  // itself. The result is then empty, and a caller must assert it before dereferencing.
  auto read = parseLevelFile(
      writeLevelFile(plan), [](std::string_view) { return true; }, error);
  EXPECT_TRUE(read) << error.field << ": " << error.why;
  return read;
}

TEST(EditorCommands, EveryPaletteEntryPlacedMakesALevelTheLoaderReads) {
  // Runs over the palette itself, so an entry added later is covered without touching this test.
  // Each entry gets a fresh blank level, and so cannot lean on a piece placed before it.
  for (const PaletteEntry& e : palette()) {
    LevelPlan plan = blankLevel();
    const std::size_t i = place(plan, e, {200, 100});
    EXPECT_EQ(placeOf(plan, i).x, 200) << e.name;
    EXPECT_EQ(placeOf(plan, i).y, 100) << e.name;
    EXPECT_TRUE(readBack(levelForPlay(plan))) << e.name;
  }
}

TEST(EditorCommands, AHazardComesWithItsDeadlyTagOnce) {
  LevelPlan plan = blankLevel();
  place(plan, entry("Spiked wheel"), {100, 100});
  place(plan, entry("Gear"), {200, 100});
  // Two pieces but one entry: the list goes by tag, not by piece.
  ASSERT_EQ(plan.settings.deadly.size(), 1u);
  EXPECT_EQ(plan.settings.deadly[0].tag, "rodaEsp");
}

TEST(EditorCommands, AMoveTakesTheMotionAlong) {
  LevelPlan plan = blankLevel();
  const std::size_t wheel = place(plan, entry("Spiked wheel"), {100, 100});
  const std::size_t slider = place(plan, entry("Moving floor"), {100, 200});
  ASSERT_TRUE(moveBy(plan, wheel, {30, -10}));
  ASSERT_TRUE(moveBy(plan, slider, {30, -10}));
  // Orbit centres and chain targets are absolute positions, so a move has to shift them with the
  // piece. The wheel's centre goes from 100, 100 to 130, 90; the slider's far target goes to 100 +
  // 80 + 30 = 210 and its way back to 100 + 30 = 130.
  EXPECT_EQ(plan.pieces[wheel].orbit->cx, 130);
  EXPECT_EQ(plan.pieces[wheel].orbit->cy, 90);
  EXPECT_EQ(*plan.pieces[slider].chain[0].x, 210);  // 80 to the right of where it stands
  EXPECT_EQ(*plan.pieces[slider].chain[1].x, 130);
  // A move by nothing reports no change, which is what keeps EditHistory::run from recording an
  // empty step.
  EXPECT_FALSE(moveBy(plan, wheel, {0, 0}));
  // It is picked up where it is drawn: at the start of its swing, 40 to the right.
  EXPECT_EQ(pieceAt(plan, {170, 90}), wheel);
}

TEST(EditorCommands, TheHeroGoalAndStartBlockStandWhereTheSettingsSay) {
  LevelPlan plan = blankLevel();
  const std::size_t hero = place(plan, entry("Hero start"), {50, 60});
  EXPECT_EQ(plan.pieces[hero].kind, Kind::Hero);
  EXPECT_EQ(plan.settings.heroStart.x, 50);
  const std::size_t goal = place(plan, entry("Goal"), {300, 200});
  ASSERT_TRUE(moveBy(plan, goal, {10, 0}));
  EXPECT_EQ(plan.settings.goalFlag->x, 310);
  // The hero and the goal stay; the start block goes, and placing it brings it back.
  EXPECT_FALSE(removePiece(plan, hero));
  EXPECT_FALSE(removePiece(plan, goal));
  // Counted while the start block is still there, so that placing it again must bring the number
  // back to exactly this.
  const std::size_t pieces = plan.pieces.size();
  for (std::size_t i = 0; i < plan.pieces.size(); ++i)
    if (plan.pieces[i].kind == Kind::StartBlock) {
      ASSERT_TRUE(removePiece(plan, i));
    }
  // Removing the piece must clear the setting as well, and the loader has to accept a level with
  // no start block.
  EXPECT_FALSE(plan.settings.startBlock);
  EXPECT_TRUE(readBack(plan));
  place(plan, entry("Start block"), {0, 100});
  EXPECT_EQ(plan.pieces.size(), pieces);
  EXPECT_EQ(plan.settings.startBlock->y, 100);
}

TEST(EditorCommands, ResizeAndTurnKeepTheirLimits) {
  LevelPlan plan = blankLevel();
  const std::size_t gear = place(plan, entry("Gear"), {100, 100});
  ASSERT_TRUE(resizeBy(plan, gear, 70, 0));
  EXPECT_EQ(plan.pieces[gear].picture.w, 140);
  EXPECT_EQ(*plan.pieces[gear].picture.body->radius, 64);  // its body grows with it
  // The shrink stops at kGrid and still returns true, since the width did change; the next one
  // finds nothing left to take off and returns false.
  EXPECT_TRUE(resizeBy(plan, gear, -1000, 0));
  EXPECT_EQ(plan.pieces[gear].picture.w, kGrid);
  EXPECT_FALSE(resizeBy(plan, gear, -10, 0));
  const std::size_t box = place(plan, entry("Box"), {100, 100});
  ASSERT_TRUE(resizeBy(plan, box, 20, 0));
  // The extra 20 is shared, 10 to each side, so the centre stays at 100.
  EXPECT_EQ(placeOf(plan, box).x, 100);  // about its centre
  EXPECT_FALSE(rotateBy(plan, box, 15));
  for (int i = 0; i < 13; ++i) ASSERT_TRUE(rotateBy(plan, gear, 15));
  // 13 turns of 15 make 195 degrees, kept as 195 - 360 = -165. A full turn ends on the same angle
  // and so counts as no change.
  EXPECT_EQ(plan.pieces[gear].picture.rotation, -165);
  EXPECT_FALSE(rotateBy(plan, gear, 360));
}

TEST(EditorCommands, MotionsTurnThroughEveryKindAndBack) {
  LevelPlan plan = blankLevel();
  const std::size_t floor = place(plan, entry("Floor"), {100, 100});
  // A reference into the plan's pieces: it follows the commands below because they edit the piece
  // in place. Adding or removing a piece while it is in use could leave it dangling.
  const PlanPiece& p = plan.pieces[floor];
  struct Step {
    bool orbit;
    float rx, ry;
    bool chain;
  };
  // The order of the cycle: a swing from side to side, one up and down, a circle, a slide along a
  // chain, then standing still. Orbit and chain are never both set.
  const Step steps[] = {{true, 40, 0, false},
                        {true, 0, 40, false},
                        {true, 40, 40, false},
                        {false, 0, 0, true},
                        {false, 0, 0, false}};
  for (const Step& s : steps) {
    ASSERT_TRUE(nextMotion(plan, floor));
    EXPECT_EQ(p.orbit.has_value(), s.orbit);
    if (p.orbit) {
      EXPECT_EQ(p.orbit->rx, s.rx);
      EXPECT_EQ(p.orbit->ry, s.ry);
    }
    EXPECT_EQ(!p.chain.empty(), s.chain);
    EXPECT_TRUE(readBack(plan));
  }
  EXPECT_FALSE(stretchMotion(plan, floor, 10));  // no motion to stretch
  nextMotion(plan, floor);
  ASSERT_TRUE(stretchMotion(plan, floor, -100));
  // The cycle has started over at the side swing with a reach of 40; taking 100 off stops at kGrid
  // instead of going negative.
  EXPECT_EQ(p.orbit->rx, kGrid);
  ASSERT_TRUE(speedUpMotion(plan, floor, 1));
  EXPECT_EQ(p.orbit->kx, 2.5);
  // Too many steps down are refused outright, unlike the stretch above, which stops at its limit
  // and still counts as a change.
  EXPECT_FALSE(speedUpMotion(plan, floor, -10));
}

TEST(EditorCommands, ASpikeBobsAndASawSwingsButNeverSlides) {
  LevelPlan plan = blankLevel();
  const std::size_t spike = place(plan, entry("Spike"), {100, 200});
  ASSERT_TRUE(nextMotion(plan, spike));
  ASSERT_TRUE(plan.pieces[spike].spike.bob);
  ASSERT_TRUE(moveBy(plan, spike, {10, -20}));
  // The bob's centre is an absolute height: 200 - 20 = 180. The sideways 10 does not touch it.
  EXPECT_EQ(plan.pieces[spike].spike.bob->centre, 180);  // the bob goes with it
  ASSERT_TRUE(stretchMotion(plan, spike, 10));
  EXPECT_EQ(plan.pieces[spike].spike.bob->reach, 50);
  ASSERT_TRUE(speedUpMotion(plan, spike, 2));
  EXPECT_EQ(plan.pieces[spike].spike.bob->k, 3);
  EXPECT_TRUE(readBack(plan));
  // A spike has just two states, bobbing and still, so the second call takes the bob away.
  ASSERT_TRUE(nextMotion(plan, spike));
  EXPECT_FALSE(plan.pieces[spike].spike.bob);

  const std::size_t saw = place(plan, entry("Saw"), {200, 100});
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(nextMotion(plan, saw));  // up-down, circle, none
  EXPECT_FALSE(plan.pieces[saw].orbit);
  EXPECT_TRUE(plan.pieces[saw].chain.empty());
  const auto read = readBack(plan);
  // Even with no motion left, the saw must come back from the file as a saw and not as some other
  // kind of piece.
  ASSERT_TRUE(read);
  EXPECT_EQ(read->pieces[saw].kind, Kind::Saw);
}

TEST(EditorCommands, APiecePastTheScreenMakesTheLevelScroll) {
  LevelPlan plan = blankLevel();
  EXPECT_FALSE(levelForPlay(plan).camera);
  place(plan, entry("Floor"), {900, 200});
  const LevelPlan wide = levelForPlay(plan);
  ASSERT_TRUE(wide.camera && wide.camera->bounds);
  // The floor's end is rounded up to 950, so the far bound is 950 - 240 = 710.
  EXPECT_EQ((*wide.camera->bounds)[1], 950 - 240);  // the floor ends at 941.5
  // The camera is put in front of the other pieces, so an index into the edited plan does not fit
  // the plan made for play.
  EXPECT_EQ(wide.pieces.front().kind, Kind::Camera);
  for (std::size_t i = 1; i < wide.pieces.size(); ++i) EXPECT_EQ(wide.pieces[i].layer, 1);
  const auto read = readBack(wide);
  ASSERT_TRUE(read);
  // New pieces of a scrolling level join its layer.
  LevelPlan again = *read;
  EXPECT_EQ(again.pieces[place(again, entry("Key"), {10, 10})].layer, 1);
}

TEST(EditHistory, UndoesAndRedoesChangesOnly) {
  EditHistory h(blankLevel());
  const float start = h.level().settings.heroStart.x;
  // A command that returns false leaves no step behind, so there is nothing to undo.
  EXPECT_FALSE(h.run([](LevelPlan&) { return false; }));
  EXPECT_FALSE(h.canUndo());
  // Piece 2 of a blank level is the hero, which is why heroStart moves by 10 each time. If
  // blankLevel() ordered its pieces differently, these checks would fail.
  auto nudge = [](LevelPlan& p) { return moveBy(p, 2, {10, 0}); };
  ASSERT_TRUE(h.run(nudge));
  ASSERT_TRUE(h.run(nudge));
  const std::size_t twice = h.version();
  EXPECT_EQ(h.level().settings.heroStart.x, start + 20);
  ASSERT_TRUE(h.undo());
  EXPECT_EQ(h.level().settings.heroStart.x, start + 10);
  ASSERT_TRUE(h.redo());
  // The version belongs to a state, not to a count of actions: redoing returns to the very number
  // noted before the undo.
  EXPECT_EQ(h.version(), twice);
  EXPECT_FALSE(h.redo());
  // A new change after an undo drops what was undone.
  ASSERT_TRUE(h.undo());
  ASSERT_TRUE(h.run(nudge));
  EXPECT_FALSE(h.canRedo());
  EXPECT_NE(h.version(), twice);  // the same level as before, but not the one saved then
  EXPECT_EQ(h.level().settings.heroStart.x, start + 20);
  ASSERT_TRUE(h.undo());
  EXPECT_EQ(h.level().settings.heroStart.x, start + 10);
}

TEST(EditHistory, KeepsItsDepth) {
  EditHistory h(blankLevel());
  // Five changes more than the history holds: the oldest five can no longer be undone, and undo()
  // returns false once kDepth steps are taken back.
  for (std::size_t i = 0; i < EditHistory::kDepth + 5; ++i)
    ASSERT_TRUE(h.run([](LevelPlan& p) { return moveBy(p, 2, {10, 0}); }));
  std::size_t undone = 0;
  while (h.undo()) ++undone;
  EXPECT_EQ(undone, EditHistory::kDepth);
}

}  // namespace
}  // namespace lumidor::test
