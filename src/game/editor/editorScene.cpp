/*
 * Shows a level plan on a scrolling grid and turns keys, buttons and touches into changes to it.
 * Keys and buttons end in run(), which edits through the session's history and then redraws the
 * pieces from the plan; a drag moves only the drawing and makes its one edit on release. The
 * level, cursor, selection and saved version live in the shared session, which outlasts the scene,
 * while the preview, the typed name and the drag belong to the scene. A test play leaves for
 * another scene, and its result is read when the editor is created again.
 */
#include "game/editor/editorScene.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <system_error>

#include "engine/display/Display.h"
#include "engine/input/Input.h"
#include "engine/system/Platform.h"
#include "game/Game.h"
#include "game/SceneRecord.h"
#include "game/classes/Sound.h"
#include "game/desktop/keyBindings.h"
#include "game/desktop/runs/Runs.h"
#include "game/levelFiles/fileLevel.h"
#include "game/levelFiles/levelWriter.h"
#include "game/mundo01/colourPads.h"
#include "game/myLevels/proof.h"

namespace lumidor {

namespace {

using Command = EditorCommand;
using Kind = PlanPiece::Kind;

// The screen's size; the height is the world's height too, since the view scrolls only sideways.
constexpr float kW = 480, kH = 320;
constexpr float kTopH = 20, kBarH = 16;  // the help lines on top, the status line below
constexpr float kTextSize = 8;
constexpr float kStatusLeft = 302;
constexpr float kScrollMargin = 60;
constexpr float kTurn = 15;
constexpr float kMotionStep = 10;
constexpr double kPhaseStep = 0.01;  // as a level's clock
// The chain clock counts frames, not real time: each one is taken as a thirtieth of a second.
constexpr double kFrameMs = 1000.0 / 30;
constexpr eng::Color kGridLine{255, 255, 255, 50}, kGridMajor{255, 255, 255, 110};
constexpr eng::Color kPath{255, 230, 60, 220}, kSelection{255, 60, 60, 255};
constexpr eng::Color kBar{0, 0, 0, 170}, kButtonText{255, 230, 60, 255};

// A row matches only when its shift is the same as the keyboard's, so "j" can stand twice with two
// meanings.
struct KeyCommand {
  const char* key;
  bool shift;
  Command command;
};

// Every command has a key. Shift with the piece keys resizes what they move.
constexpr KeyCommand kKeys[] = {
    {"left", false, Command::CursorLeft},
    {"right", false, Command::CursorRight},
    {"up", false, Command::CursorUp},
    {"down", false, Command::CursorDown},
    {"q", false, Command::PreviousPiece},
    {"e", false, Command::NextPiece},
    {"enter", false, Command::Place},
    {"space", false, Command::Place},
    {"tab", false, Command::SelectNext},
    {"c", false, Command::SelectAtCursor},
    {"j", false, Command::MoveLeft},
    {"l", false, Command::MoveRight},
    {"i", false, Command::MoveUp},
    {"k", false, Command::MoveDown},
    {"j", true, Command::Narrower},
    {"l", true, Command::Wider},
    {"i", true, Command::Shorter},
    {"k", true, Command::Taller},
    {",", false, Command::TurnLeft},
    {".", false, Command::TurnRight},
    {"delete", false, Command::Delete},
    {"m", false, Command::NextMotion},
    {"9", false, Command::MotionNarrower},
    {"0", false, Command::MotionWider},
    {"7", false, Command::MotionSlower},
    {"8", false, Command::MotionFaster},
    {"f", false, Command::NextPicture},
    {"f", true, Command::PreviousPicture},
    {"v", false, Command::Preview},
    {"z", false, Command::Undo},
    {"y", false, Command::Redo},
    {"z", true, Command::Redo},
    {"s", false, Command::Save},
    {"o", false, Command::OpenNext},
    {"n", false, Command::New},
    {"t", false, Command::TestPlay},
    {"g", false, Command::TestPlayHere},
    {"f2", false, Command::Rename},
};

constexpr const char* kHelp[] = {
    "Arrows: cursor   Q/E: piece   Enter: place   Tab/C: select   I J K L: move (Shift: size)"
    "   , .: turn   Del: delete   F2: name   G: test from the cursor",
    "M: motion   9/0: its reach   7/8: its speed   F: picture   V: preview   Z/Y: undo/redo"
    "   S: save   O: open   N: new   T: test"};

// A touch button of the status line: its word and what it runs.
struct Button {
  const char* label;
  float left;
  Command command;
};
// The gap between "<" at 4 and ">" at 76 is where the chosen piece's name is written, from 14 on.
constexpr Button kButtons[] = {
    {"<", 4, Command::PreviousPiece},     {">", 76, Command::NextPiece},
    {"Place", 90, Command::Place},        {"Undo", 121, Command::Undo},
    {"Redo", 149, Command::Redo},         {"Delete", 176, Command::Delete},
    {"Motion", 211, Command::NextMotion}, {"Save", 248, Command::Save},
    {"Test", 274, Command::TestPlay},
};

// Nearest grid line, halves going away from zero: 14 gives 10, 15 gives 20, -15 gives -20.
float snapped(float v) { return std::round(v / kGrid) * kGrid; }

constexpr float kHandle = 5;  // how near the corner a touch takes the resize handle

// Asked both when the corner handle is drawn and when a touch looks for it, so the two agree. An
// index past the end throws.
bool resizable(const LevelPlan& plan, std::size_t piece) {
  const Kind k = plan.pieces.at(piece).kind;
  return k == Kind::Picture || k == Kind::Box || k == Kind::WaterFloor;
}

// A text is positioned by its centre, so a fixed left edge needs half the width added. Call it
// again after each new text, as the width changes.
void placeLeft(eng::Text& text, float left) { text.setPosition(left + text.width() / 2, text.y()); }

// Where a moving piece stands at the preview's clocks, as the level would move it.
struct Pose {
  float x, y, rotation;
};
// Needs an orbit. A zero rx or ry means that coordinate does not swing and stays at the picture's
// own centre. With rx 40 and px 0, phase 0 puts the piece 40 points right of cx.
Pose orbitPose(const PlanPiece& p, double phase) {
  const Orbit& o = *p.orbit;
  const float x =
      o.rx != 0 ? static_cast<float>(o.cx + o.rx * std::cos(o.kx * phase + o.px)) : p.picture.cx;
  const float y =
      o.ry != 0 ? static_cast<float>(o.cy + o.ry * std::sin(o.ky * phase + o.py)) : p.picture.cy;
  // The spin is degrees per frame, so the phase is turned back into a frame count: 0.05 is 5
  // frames, and a spin of 6 gives 30 degrees. Rounding removes the error that adding 0.01 over and
  // over builds up.
  const float turned = o.spin * static_cast<float>(std::round(phase / kPhaseStep));
  return {x, y, std::fmod(p.picture.rotation + turned, 360.0f)};
}
// Needs a bob. Phase 0 is one end of the swing, centre plus reach, and x never changes.
Pose bobPose(const PlanPiece& p, double phase) {
  const SpikeBob& b = *p.spike.bob;
  return {p.spike.at.x, static_cast<float>(b.centre + b.reach * std::cos(b.k * phase)), 0};
}
// Walks the links, using up the time each one takes, until it finds the one running now. For a
// start at x 0 and links of 2000 ms to 80 and back, without delays, 3000 ms leaves 1000 for the
// second link: halfway, x 40.
Pose chainPose(const PlanPiece& p, double ms) {
  Pose at{p.picture.cx, p.picture.cy, p.picture.rotation};
  double cycle = 0;
  for (const TweenLink& l : p.chain) cycle += l.delay + l.time;
  // A chain that takes no time has no moment to look up, and the fmod below would divide by zero.
  if (cycle <= 0) return at;
  double t = std::fmod(ms, cycle);
  for (const TweenLink& l : p.chain) {
    // A link that leaves out a coordinate keeps the value the link before it ended with.
    const Pose to{l.x.value_or(at.x), l.y.value_or(at.y), l.rotation.value_or(at.rotation)};
    // During its delay a link has not begun, so the piece waits where the last one left it.
    if (t < l.delay) return at;
    t -= l.delay;
    if (t < l.time) {
      const float k = static_cast<float>(t / l.time);
      return {at.x + (to.x - at.x) * k, at.y + (to.y - at.y) * k,
              at.rotation + (to.rotation - at.rotation) * k};
    }
    t -= l.time;
    at = to;
  }
  // The remainder is less than the cycle, so only rounding in the subtractions can bring the walk
  // this far.
  return at;
}

}  // namespace

void EditorScene::create(eng::Group& group, eng::Group& /*overlay*/) {
  // Comes first so that the level's name and picture list are there before anything is shown.
  start();
  eng::Display& display = game_.engine.display;
  const LevelPlan& plan = level();

  // The world: sky, grid and pieces, shifted as the cursor goes past the screen.
  eng::Group& world = display.newGroup(group);
  world_ = &world;
  const Backdrop sky = plan.settings.backdrop.value_or(Backdrop{});
  // The sky goes one screen past the world on either side, from -480 to 5280.
  eng::Rect& back = display.newRect(world, -kW, 0, kEditorWorldWidth + 2 * kW, kH);
  back.paint.fill = sky.sky;
  for (float x = 0; x <= kEditorWorldWidth; x += kGrid) {
    eng::Line& line = display.newLine(world, x, 0, x, kH);
    // Each fifth line is brighter: 0, 50, 100. Steps of 10 are exact in a float, so comparing the
    // remainder with 0 works.
    line.color = std::fmod(x, 5 * kGrid) == 0 ? kGridMajor : kGridLine;
  }
  for (float y = 0; y <= kH; y += kGrid) {
    eng::Line& line = display.newLine(world, 0, y, kEditorWorldWidth, y);
    line.color = std::fmod(y, 5 * kGrid) == 0 ? kGridMajor : kGridLine;
  }
  // The screen's right edge: past it the level scrolls.
  eng::Line& edge = display.newLine(world, kW, 0, kW, kH);
  edge.color = kSelection;
  edge.strokeWidth = 2;
  // The pieces have a group to themselves because redraw() empties it; the grid and the cursor
  // mark are outside and survive.
  pieces_ = &display.newGroup(world);
  eng::Rect& cursor = display.newRect(world, -3, -3, 6, 6);
  cursor.paint.fill = {255, 255, 255, 230};
  cursor.paint.stroke = {0, 0, 0, 255};
  cursor.paint.strokeWidth = 1;
  cursorMark_ = cursor;

  // The help line and the status line with its buttons, fixed on the screen.
  eng::Rect& top = display.newRect(group, 0, 0, kW, kTopH);
  top.paint.fill = kBar;
  for (int i = 0; i < 2; ++i) display.newText(group, kHelp[i], 8, 2 + 9.0f * i, 6.5f);
  eng::Rect& bottom = display.newRect(group, 0, kH - kBarH, kW, kBarH);
  bottom.paint.fill = kBar;
  for (const Button& b : kButtons) {
    eng::Text& label = display.newText(group, b.label, b.left, kH - kBarH + 3, kTextSize, true);
    label.color = kButtonText;
    const Command command = b.command;
    label.setTouchListener([this, command](const eng::TouchEvent& e) {
      // Acts when the finger lifts, so one press runs the command once.
      if (e.phase == eng::TouchPhase::Ended) run(command);
      return true;
    });
  }
  pieceText_ = display.newText(group, "", 14, kH - kBarH + 3, kTextSize, true);
  statusText_ = display.newText(group, "", kStatusLeft, kH - kBarH + 4, 7.5f);

  // These listeners hold `this`, so they are kept for clean() to remove before the scene goes.
  keyListener_ = game_.engine.events.addKey([this](const eng::KeyEvent& e) { return onKey(e); });
  touchListener_ =
      game_.engine.events.addTouch([this](const eng::TouchEvent& e) { return onTouch(e); });
  frameListener_ = game_.engine.events.addEnterFrame([this] { stepPreview(); });

  // Before the redraw, which is what puts the result on the status line.
  takeResult();
  redraw();
}

// Undoes what create() hooked up. With pieces_ null, a redraw() that still comes does nothing.
void EditorScene::clean() {
  game_.engine.events.remove(keyListener_);
  game_.engine.events.remove(touchListener_);
  game_.engine.events.remove(frameListener_);
  world_ = nullptr;
  pieces_ = nullptr;
}

void EditorScene::start() {
  EditorSession& s = *session_;
  // Once per session, not per scene: coming back from a test play must not rename the level or
  // wipe the status.
  if (s.started) return;
  s.started = true;
  s.name = freeLevelName(game_.engine.platform.documentsDir());
  s.pictures = gamePictures(game_.engine.options.assetDir);
  s.status = "New level";
}

// Back from a test play: what came of it.
void EditorScene::takeResult() {
  const std::shared_ptr<SceneRecord> record = game_.receivedRecord();
  // The record may come from some other scene, such as when the editor is entered from a menu;
  // then there is no test to judge.
  if (!record || record->actualPhase != kTestPlayScene) return;
  EditorSession& s = *session_;
  // The win is told by the name of the picture the record carries as its status.
  const bool won = record->status == "happy.png";
  s.status = won ? "Won the test play" : "Lost the test play";
  // Only a win of the saved level, from its own start, shows it can be won: it is kept as
  // the level's proof.
  const bool proof = won && s.play.fromStart && s.play.version && s.savedVersion &&
                     *s.play.version == *s.savedVersion && *s.savedVersion == s.history.version() &&
                     game_.runs.lastRunWon();
  // A test of an unsaved plan has no version, because testPlay() clears it, so a win there ends
  // here with a hint on how to get a proof.
  if (!proof) {
    if (won) s.status += "; S then T keeps a proof";
  } else if (std::string why;
             recordProof(game_, levelPath(game_.engine.platform.documentsDir(), s.name),
                         game_.runs.lastRun(), why)) {
    s.status += ": proof kept";
  } else {
    // The reason is still in scope: a variable declared in an if condition lives on through the
    // else branches after it.
    s.status += ": no proof kept, " + why;
  }
  // Forgets this test play, so that its result cannot be counted a second time.
  s.play = {};
}

// Runs a command on the selected piece as one history step and tells whether the plan changed.
// With nothing selected it says so and leaves the history alone.
bool EditorScene::edit(const std::function<bool(LevelPlan&, std::size_t)>& command) {
  EditorSession& s = *session_;
  if (!s.selected) {
    s.status = "Nothing selected";
    return false;
  }
  const std::size_t piece = *s.selected;
  return s.history.run([&](LevelPlan& plan) { return command(plan, piece); });
}

// The one way in for keys and buttons. Most cases break to the shared end, which checks the
// selection, restarts a running preview and redraws; those that leave the scene return instead.
void EditorScene::run(Command command) {
  EditorSession& s = *session_;
  const std::size_t entries = palette().size();
  bool changed = false;
  switch (command) {
    case Command::CursorLeft:
      moveCursor(-kGrid, 0);
      break;
    case Command::CursorRight:
      moveCursor(kGrid, 0);
      break;
    case Command::CursorUp:
      moveCursor(0, -kGrid);
      break;
    case Command::CursorDown:
      moveCursor(0, kGrid);
      break;
    case Command::PreviousPiece:
      // The count is added before the 1 is taken off, since the index is unsigned: from 0 of 19
      // entries it goes to 18.
      s.paletteAt = (s.paletteAt + entries - 1) % entries;
      break;
    case Command::NextPiece:
      s.paletteAt = (s.paletteAt + 1) % entries;
      break;
    case Command::Place: {
      if (level().pieces.size() >= kMaxPieces) {
        s.status = "The level is full";
        break;
      }
      std::size_t placed = 0;
      // Always reported as a change. The new index comes out through `placed`, because the
      // history's own answer is only yes or no.
      changed = s.history.run([&](LevelPlan& plan) {
        placed = place(plan, palette()[s.paletteAt], s.cursor);
        return true;
      });
      s.selected = placed;
      s.status = std::string("Placed ") + palette()[s.paletteAt].name;
      break;
    }
    case Command::SelectNext: {
      const std::size_t n = level().pieces.size();
      // With nothing selected the walk starts at the last piece, so the first one tried is 0.
      std::size_t i = s.selected ? *s.selected : n - 1;
      for (std::size_t tries = 0; tries < n; ++tries) {
        i = (i + 1) % n;
        if (selectable(level(), i)) break;
      }
      // Asked again because the loop may have gone all the way round without finding a piece that
      // can be picked up.
      s.selected = selectable(level(), i) ? std::optional(i) : std::nullopt;
      break;
    }
    case Command::SelectAtCursor:
      s.selected = pieceAt(level(), s.cursor);
      if (!s.selected) s.status = "Nothing here";
      break;
    case Command::MoveLeft:
      changed = edit([](LevelPlan& p, std::size_t i) { return moveBy(p, i, {-kGrid, 0}); });
      break;
    case Command::MoveRight:
      changed = edit([](LevelPlan& p, std::size_t i) { return moveBy(p, i, {kGrid, 0}); });
      break;
    case Command::MoveUp:
      changed = edit([](LevelPlan& p, std::size_t i) { return moveBy(p, i, {0, -kGrid}); });
      break;
    case Command::MoveDown:
      changed = edit([](LevelPlan& p, std::size_t i) { return moveBy(p, i, {0, kGrid}); });
      break;
    case Command::Narrower:
      changed = edit([](LevelPlan& p, std::size_t i) { return resizeBy(p, i, -kGrid, 0); });
      break;
    case Command::Wider:
      changed = edit([](LevelPlan& p, std::size_t i) { return resizeBy(p, i, kGrid, 0); });
      break;
    case Command::Shorter:
      changed = edit([](LevelPlan& p, std::size_t i) { return resizeBy(p, i, 0, -kGrid); });
      break;
    case Command::Taller:
      changed = edit([](LevelPlan& p, std::size_t i) { return resizeBy(p, i, 0, kGrid); });
      break;
    case Command::TurnLeft:
      changed = edit([](LevelPlan& p, std::size_t i) { return rotateBy(p, i, -kTurn); });
      break;
    case Command::TurnRight:
      changed = edit([](LevelPlan& p, std::size_t i) { return rotateBy(p, i, kTurn); });
      break;
    case Command::Delete:
      changed = edit([](LevelPlan& p, std::size_t i) { return removePiece(p, i); });
      // Pieces are told by index, and after a removal the old index would mean another piece.
      if (changed) s.selected.reset();
      break;
    case Command::NextMotion:
      changed = edit([](LevelPlan& p, std::size_t i) { return nextMotion(p, i); });
      break;
    case Command::MotionNarrower:
      changed = edit([](LevelPlan& p, std::size_t i) { return stretchMotion(p, i, -kMotionStep); });
      break;
    case Command::MotionWider:
      changed = edit([](LevelPlan& p, std::size_t i) { return stretchMotion(p, i, kMotionStep); });
      break;
    case Command::MotionSlower:
      changed = edit([](LevelPlan& p, std::size_t i) { return speedUpMotion(p, i, -1); });
      break;
    case Command::MotionFaster:
      changed = edit([](LevelPlan& p, std::size_t i) { return speedUpMotion(p, i, 1); });
      break;
    case Command::NextPicture:
    case Command::PreviousPicture: {
      // An empty list would make the remainder below divide by zero.
      if (s.pictures.empty()) break;
      const int step = command == Command::NextPicture ? 1 : -1;
      const std::vector<PictureChoice>& all = s.pictures;
      changed = edit([&all, step](LevelPlan& p, std::size_t i) {
        PlanPiece& piece = p.pieces[i];
        if (piece.kind != Kind::Picture) return false;
        auto at = std::find_if(all.begin(), all.end(),
                               [&](const PictureChoice& c) { return c.file == piece.file; });
        const auto n = static_cast<std::ptrdiff_t>(all.size());
        // A picture not in the list counts as one step before the start, so either direction lands
        // on index 0: -1 + 1 or 1 - 1.
        const std::ptrdiff_t from = at == all.end() ? -step : at - all.begin();
        // The remainder of a negative number is negative, hence the second round: from 0 back one
        // among 5 is -1, then 4, the last.
        const PictureChoice& next = all[static_cast<std::size_t>(((from + step) % n + n) % n)];
        piece.file = next.file;
        // The new picture comes at its own size, so an earlier resize does not carry over; its
        // scale and turn do.
        piece.picture.w = next.w;
        piece.picture.h = next.h;
        return true;
      });
      // A change here means edit() found a selection, so it can be read without asking.
      if (changed) s.status = level().pieces[*s.selected].file;
      break;
    }
    case Command::Preview:
      preview_ = !preview_;
      // Both clocks go back to zero when switching on or off, and the redraw at the end puts the
      // pieces back where they start.
      previewPhase_ = 0;
      previewMs_ = 0;
      s.status = preview_ ? "Preview" : "";
      break;
    case Command::Undo:
      // The history says whether there was a step to take, which also chooses the message.
      changed = s.history.undo();
      s.status = changed ? "Undone" : "Nothing to undo";
      break;
    case Command::Redo:
      changed = s.history.redo();
      s.status = changed ? "Redone" : "Nothing to redo";
      break;
    case Command::Save:
      save();
      break;
    case Command::OpenNext: {
      const std::vector<std::string> names = savedLevelNames(game_.engine.platform.documentsDir());
      if (names.empty()) {
        s.status = "No saved level";
        break;
      }
      // The first saved name after the current one, which need not be saved itself: with a and c
      // saved, b leads to c, and c wraps round to a.
      auto at = std::upper_bound(names.begin(), names.end(), s.name);
      open(at == names.end() ? names.front() : *at);
      break;
    }
    case Command::New:
      // A fresh history, so undo cannot lead back into the level that was open before.
      s.history = EditHistory(blankLevel());
      s.name = freeLevelName(game_.engine.platform.documentsDir());
      s.savedVersion.reset();
      s.selected.reset();
      s.status = "New level";
      break;
    case Command::Rename:
      // An empty string, not an unset one: from here on onKey() sends what is pressed to
      // typeName().
      typing_ = "";
      s.status = "Name: _";
      break;
    case Command::TestPlay:
      // Returns at once, as the scene is being left; a refused level is redrawn by testPlay()
      // itself.
      testPlay(false);
      return;
    case Command::TestPlayHere:
      testPlay(true);
      return;
    case Command::Leave:
      game_.gotoScene("mainMenu");
      return;
  }
  // Undo and redo may change what stands at the selected index, so a piece that cannot be picked
  // up is let go before redraw() draws its frame.
  if (s.selected && !selectable(level(), *s.selected)) s.selected.reset();
  // The redraw puts each piece at its first pose, so the clocks must begin again with it.
  if (changed && preview_) previewPhase_ = previewMs_ = 0;
  redraw();
}

void EditorScene::moveCursor(float dx, float dy) {
  eng::Vec2& c = session_->cursor;
  c.x = std::clamp(c.x + dx, 0.0f, kEditorWorldWidth);
  c.y = std::clamp(c.y + dy, 0.0f, kH);
  // Must follow the move, as the scroll is worked out from where the cursor now is.
  scrollToCursor();
}

// Keeps the cursor 60 points or more from the screen's sides: at 500 with no scroll it is past
// 420, so the view moves to 80. The clamp comes last and wins at the world's ends, where the
// cursor may reach the side.
void EditorScene::scrollToCursor() {
  EditorSession& s = *session_;
  if (s.cursor.x - s.scrollX > kW - kScrollMargin) s.scrollX = s.cursor.x - (kW - kScrollMargin);
  if (s.cursor.x - s.scrollX < kScrollMargin) s.scrollX = s.cursor.x - kScrollMargin;
  s.scrollX = std::clamp(s.scrollX, 0.0f, kEditorWorldWidth - kW);
}

// The plan as the file will hold it, read back by the loader: what is played and saved is
// what a file can say, and a level the loader would refuse is neither.
static std::optional<LevelPlan> asFile(const LevelPlan& plan, const std::filesystem::path& assets,
                                       std::string& why) {
  // Tells the parser whether a picture is there. With an error code, a path that cannot be looked
  // at counts as missing and does not throw.
  const PictureCheck exists = [&assets](std::string_view picture) {
    std::error_code ec;
    return std::filesystem::is_regular_file(assets / picture, ec);
  };
  LevelFileError error;
  // Writes the plan to text and parses it again, so the result has also been through
  // levelForPlay(). `why` is filled only on failure, and save() relies on that.
  auto read = parseLevelFile(writeLevelFile(levelForPlay(plan)), exists, error);
  if (!read) why = describe("level", error);
  return read;
}

// Plays the plan as a file would give it, or shows why it cannot be one and stays in the editor.
void EditorScene::testPlay(bool fromCursor) {
  EditorSession& s = *session_;
  std::string why;
  std::optional<LevelPlan> plan = asFile(level(), game_.engine.options.assetDir, why);
  if (!plan) {
    s.status = why;
    redraw();
    return;
  }
  // Only the copy is changed; the level being edited keeps its own hero start.
  if (fromCursor) plan->settings.heroStart = s.cursor;
  s.play.fromStart = !fromCursor;
  s.play.version = s.history.version();
  // The version is kept only when the plan is the one last saved or opened. A saved version that
  // was never set compares unequal, so a new level has none either.
  if (s.savedVersion != s.play.version) s.play.version.reset();
  const LevelPlace place{.sceneName = kTestPlayScene, .nextPhase = kEditorScene};
  // The scene owns its plan, so nothing done to the session later can reach it.
  game_.registerScene(kTestPlayScene, [plan = std::move(*plan), place](Game& g) {
    return makeFileLevel(g, plan, place);
  });
  game_.gotoScene(kTestPlayScene);
}

void EditorScene::save() {
  EditorSession& s = *session_;
  std::string why;
  // Only a check here: the plan read back is dropped, and the level itself is written below.
  if (!asFile(level(), game_.engine.options.assetDir, why)) {
    s.status = why;
    return;
  }
  const std::filesystem::path docs = game_.engine.platform.documentsDir();
  // Setting the reason is what stops the write, since the next line goes on only while it is
  // empty. Both failures then share the message and the log line.
  if (!game_.engine.platform.documents().writable()) why = "the documents folder is in use";
  if (why.empty() && saveLevel(docs, s.name, levelForPlay(level()), why)) {
    // Only after the write has worked; otherwise the star for unsaved work must stay.
    s.savedVersion = s.history.version();
    s.status = "Saved " + std::string(kLevelsFolder) + "/" + s.name + ".json";
    return;
  }
  s.status = "Not saved: " + why;
  game_.log("cannot save " + levelPath(docs, s.name).string() + ": " + why);
}

// Loads into a local plan first, so a file that cannot be read leaves the current level, its name
// and its history as they were.
void EditorScene::open(const std::string& name) {
  EditorSession& s = *session_;
  std::string line;
  auto plan = loadLevelFile(levelPath(game_.engine.platform.documentsDir(), name),
                            game_.engine.options.assetDir, line);
  if (!plan) {
    s.status = "Cannot open " + name;
    game_.log(line);
    return;
  }
  s.history = EditHistory(std::move(*plan));
  s.name = name;
  // The plan just read is what the file holds, so it counts as saved, and winning it from the
  // start can keep a proof without saving again.
  s.savedVersion = s.history.version();
  s.selected.reset();
  s.status = "Opened " + name;
}

eng::DisplayObject* EditorScene::drawnPiece(std::size_t index) const {
  // Null for an index out of range, for a piece with nothing to show, and for a drawing that has
  // since been removed.
  return index < drawn_.size() ? drawn_[index].get() : nullptr;
}

// Rebuilds the drawing from the plan and does not patch it, so callers need only change the
// session and call this.
void EditorScene::redraw() {
  if (!pieces_) return;
  EditorSession& s = *session_;
  pieces_->removeAll();
  // Sized before the loop, because drawPiece() writes to its own slot. The old entries, like the
  // movers, point at objects just removed.
  drawn_.assign(level().pieces.size(), {});
  movers_.clear();
  for (std::size_t i = 0; i < level().pieces.size(); ++i) drawPiece(*pieces_, i);
  // A loop of its own, so that the paths are added after all the pieces and not between them.
  for (const PlanPiece& p : level().pieces) drawPath(*pieces_, p);
  // onTouch() adds the same scroll back to find the world point under a finger.
  if (world_) world_->setPosition(-s.scrollX, 0);
  if (eng::Rect* c = cursorMark_.get()) c->setPosition(s.cursor.x, s.cursor.y);
  if (s.selected) {
    // The bounds are those at the level's start, so the frame stays there while a preview moves
    // the piece.
    const eng::Bounds b = boundsOf(level(), *s.selected);
    eng::Rect& mark = game_.engine.display.newRect(*pieces_, b.xMin - 1, b.yMin - 1, b.width() + 2,
                                                   b.height() + 2);
    mark.paint.fill = {0, 0, 0, 0};
    mark.paint.stroke = kSelection;
    mark.paint.strokeWidth = 1.5f;
    if (resizable(level(), *s.selected)) {
      eng::Rect& corner = game_.engine.display.newRect(*pieces_, b.xMax - 3, b.yMax - 3, 6, 6);
      corner.paint.fill = kSelection;
      handle_ = corner;
    }
  }
  showStatus();
}

// Draws one piece as it looks when the level starts, records it for dragging, and lists it as a
// mover if the preview has something to do with it.
void EditorScene::drawPiece(eng::Group& group, std::size_t index) {
  eng::Display& display = game_.engine.display;
  const LevelPlan& plan = level();
  const PlanPiece& p = plan.pieces[index];
  const eng::Vec2 c = placeOf(plan, index);
  auto image = [&](const std::string& file, float w, float h) -> eng::Image& {
    eng::Image& img = display.newImage(group, file, w, h);
    img.setPosition(c.x, c.y);
    return img;
  };
  eng::DisplayObject* made = nullptr;
  switch (p.kind) {
    case Kind::Spike: {
      eng::Image& img = image("img/espinho.png", 24, 15);
      // A bobbing spike starts at the end of its swing, not at the middle, so it is moved to its
      // pose at phase 0.
      if (p.spike.bob) {
        const Pose first = bobPose(p, 0);
        img.setPosition(first.x, first.y);
        movers_.push_back({img, index});
      }
      made = &img;
      break;
    }
    case Kind::Saw:
    case Kind::CrumblingRock:
    case Kind::Fish:
    case Kind::Picture: {
      eng::Image& img = image(p.file, p.picture.w, p.picture.h);
      // The width and height are before scaling, so the scale is set on top of them.
      img.setScale(p.picture.scale, p.picture.scale);
      img.setRotation(p.picture.rotation);
      // An orbit's piece stands where the level's first frame puts it.
      if (p.orbit) {
        const Pose first = orbitPose(p, 0);
        img.setPose(first.x, first.y, first.rotation);
      }
      made = &img;
      // One list for both motions; stepPreview() looks at the piece again to choose between them.
      if (p.orbit || !p.chain.empty()) movers_.push_back({img, index});
      break;
    }
    case Kind::Box: {
      eng::Rect& r = display.newRect(group, p.box.left, p.box.top, p.box.w, p.box.h);
      r.paint.fill = {255, 255, 255, 60};
      r.paint.stroke = {255, 255, 255, 200};
      r.paint.strokeWidth = 1;
      made = &r;
      break;
    }
    case Kind::Key:
      made = &image("img/fase5/key.png", 10, 12);
      break;
    case Kind::ColourPad:
      // A pad goes through several colours in play; the editor shows the first.
      made = &image(p.pad.cycle[0].image, ColourPads::kW, ColourPads::kH);
      break;
    case Kind::Fireball:
    case Kind::WaterBall: {
      eng::Circle& ball = display.newCircle(group, c.x, c.y, 5);
      ball.paint.fill = {255, 120, 0, 255};
      made = &ball;
      break;
    }
    case Kind::WaterFloor: {
      eng::Rect& r = display.newRect(group, p.box.left, p.box.top, p.box.w, p.box.h);
      r.paint.fill = {30, 90, 200, 150};
      made = &r;
      break;
    }
    case Kind::Hero: {
      // The rectangle is given by its corner, so half of 10 is taken off to centre it on the
      // hero's place.
      eng::Rect& r = display.newRect(group, c.x - 5, c.y - 5, 10, 10);
      r.paint.fill = {255, 140, 0, 255};
      made = &r;
      break;
    }
    case Kind::Goal:
      made = &image("img/chegada2.png", 70, 60);
      break;
    case Kind::StartBlock:
      made = &image("img/blockInit.png", 90, 30);
      break;
    case Kind::Rocks:
      // The rocks stand where the settings say, not at the piece's place. With none of them
      // nothing is made and the slot stays empty.
      for (eng::Vec2 r : plan.settings.rocks) {
        eng::Image& rock = display.newImage(group, "img/pedra.png", 30, 10);
        rock.setPosition(r.x, r.y);
        made = &rock;
      }
      break;
    // These have nothing to draw in the world, so drawnPiece() gives null for them.
    case Kind::Controls:
    case Kind::Camera:
      break;
  }
  if (made) drawn_[index] = made;
}

void EditorScene::drawPath(eng::Group& group, const PlanPiece& p) {
  if (p.kind == Kind::Spike && p.spike.bob) {
    const double k = std::abs(p.spike.bob->k);
    // Half a period apart the cosine goes from 1 to -1, so the line joins both ends: centre 100
    // and reach 20 give 120 and 80. With k at 0 there is no period, and both ends are the same
    // point.
    const Pose a = bobPose(p, 0), b = bobPose(p, k > 0 ? 3.14159265358979 / k : 0);
    eng::Line& line = game_.engine.display.newLine(group, a.x, a.y, b.x, b.y);
    line.color = kPath;
    line.strokeWidth = 1.5f;
    return;
  }
  if (p.kind != Kind::Picture && p.kind != Kind::Saw) return;
  eng::Display& display = game_.engine.display;
  auto segment = [&](Pose a, Pose b) {
    eng::Line& line = display.newLine(group, a.x, a.y, b.x, b.y);
    line.color = kPath;
    line.strokeWidth = 1.5f;
  };
  if (p.orbit) {
    // Two turns of the slower coordinate, in small steps.
    const double k = std::max(0.1, std::min(std::abs(p.orbit->kx), std::abs(p.orbit->ky)));
    constexpr int kSteps = 96;
    // The slower k decides, so that its swing is covered too: at k 2 the span is 6.28, or about
    // 0.065 a step. The floor of 0.1 above keeps a k of 0 from making it endless.
    const double span = 4 * 3.14159265358979 / k;
    Pose last = orbitPose(p, 0);
    for (int i = 1; i <= kSteps; ++i) {
      const Pose next = orbitPose(p, span * i / kSteps);
      segment(last, next);
      last = next;
    }
  }
  if (!p.chain.empty()) {
    Pose at{p.picture.cx, p.picture.cy, 0};
    // Each link is drawn from where the last one ended, starting at the piece's own place. Delays
    // and turns leave no mark on the path.
    for (const TweenLink& l : p.chain) {
      const Pose to{l.x.value_or(at.x), l.y.value_or(at.y), 0};
      segment(at, to);
      at = to;
    }
  }
}

void EditorScene::showStatus() {
  EditorSession& s = *session_;
  // A version that was never saved also compares unequal, so a new level gets the star as well.
  const bool unsaved = s.savedVersion != s.history.version();
  if (eng::Text* t = pieceText_.get()) {
    t->setText(palette()[s.paletteAt].name);
    // After the text is set, because its new width decides where the centre goes.
    placeLeft(*t, 14);
  }
  if (eng::Text* t = statusText_.get()) {
    t->setText(s.name + (unsaved ? "*" : "") + "  " + std::to_string(static_cast<int>(s.cursor.x)) +
               "," + std::to_string(static_cast<int>(s.cursor.y)) + "  " + s.status);
    placeLeft(*t, kStatusLeft);
  }
}

// Runs on each frame but does nothing until the preview is on. It moves only the drawings; the
// plan stays as it was.
void EditorScene::stepPreview() {
  if (!preview_) return;
  previewPhase_ += kPhaseStep;
  previewMs_ += kFrameMs;
  for (const Mover& m : movers_) {
    eng::DisplayObject* obj = m.obj.get();
    // The handle is empty once its object has been removed, and the index is checked against the
    // plan as it is now.
    if (!obj || m.piece >= level().pieces.size()) continue;
    const PlanPiece& p = level().pieces[m.piece];
    // Only bobbing spikes and pieces with an orbit or a chain are put in the list, so each
    // function finds the motion it reads. An orbit goes before a chain if a piece has both.
    const Pose pose = p.kind == Kind::Spike ? bobPose(p, previewPhase_)
                      : p.orbit             ? orbitPose(p, previewPhase_)
                                            : chainPose(p, previewMs_);
    obj->setPose(pose.x, pose.y, pose.rotation);
  }
}

bool EditorScene::onKey(const eng::KeyEvent& e) {
  // The editor's keys are the keyboard's own, whatever the player moved the game's actions to;
  // the back key stays the one they chose.
  const std::string& key = e.input.empty() ? e.keyName : e.input;
  if (key == "left_shift" || key == "right_shift") {
    // Followed on press and release, before anything else, so that it is right while a name is
    // typed too. Both shift keys share the one flag.
    shift_ = e.phase == eng::KeyPhase::Down;
    return true;
  }
  if (e.phase != eng::KeyPhase::Down) return true;
  // Comes before the back key and the commands, or the letters of a name would run them.
  if (typing_) {
    // The back key gives up the rename, unless the key pressed is backspace itself, which must
    // delete a letter.
    typeName(key, e.keyName == kBackKey && key != "backspace");
    return true;
  }
  if (e.keyName == kBackKey) {
    run(Command::Leave);
    return true;
  }
  for (const KeyCommand& k : kKeys) {
    // Shift has to match exactly: with it held, "q" finds no row and does nothing.
    if (key == k.key && shift_ == k.shift) {
      run(k.command);
      return true;
    }
  }
  return false;
}

// Handles one key of a rename: back gives up, enter tries the name, backspace shortens it, and a
// letter, digit or dash is added while there is room. Other keys are ignored.
void EditorScene::typeName(const std::string& key, bool back) {
  EditorSession& s = *session_;
  std::string& name = *typing_;
  // Named keys such as "space" are longer than one character and drop out here. The cast is needed
  // because isalnum() is undefined for a negative char.
  const bool letter = key.size() == 1 && std::isalnum(static_cast<unsigned char>(key[0]));
  if (back) {
    typing_.reset();
    s.status = "Name kept";
  } else if (key == "enter") {
    // Another level's file is never taken over by a rename.
    const bool taken = name != s.name && std::filesystem::exists(
                                             levelPath(game_.engine.platform.documentsDir(), name));
    // This is where an empty name is turned down, as typing allows it. Enter ends the typing
    // whether or not the name is taken on.
    if (!levelNameOk(name) || taken) {
      s.status = taken ? name + " is taken" : "Not a name";
    } else {
      s.name = name;
      s.savedVersion.reset();  // not saved under this name yet
      s.status = "Named " + name;
    }
    typing_.reset();
  } else if (key == "backspace") {
    if (!name.empty()) name.pop_back();
  } else if ((letter || key == "-") && name.size() < kLongestLevelName) {
    // The dash key gives both signs a name may hold, '_' with shift and '-' without.
    name += key == "-" ? (shift_ ? '_' : '-') : key[0];
  }
  // `name` refers into typing_, so it must not be read once typing_ has been reset above.
  if (typing_) s.status = "Name: " + name + "_";
  redraw();
}

// The mouse (or a finger): a touch on a piece picks it up and drags it along the grid; one on
// empty ground puts the cursor there.
bool EditorScene::onTouch(const eng::TouchEvent& e) {
  EditorSession& s = *session_;
  // From screen to world: only x is scrolled.
  const eng::Vec2 at{e.x + s.scrollX, e.y};
  switch (e.phase) {
    case eng::TouchPhase::Began: {
      // The bars are not part of the level, so a touch starting there neither selects nor moves
      // the cursor.
      if (e.y < kTopH || e.y > kH - kBarH) return false;
      const eng::Vec2 from{snapped(at.x), snapped(at.y)};
      // The selection's corner handle resizes it; anywhere on a piece picks that piece up.
      if (s.selected && resizable(level(), *s.selected)) {
        const eng::Bounds b = boundsOf(level(), *s.selected);
        // Tried before looking for a piece, so the corner still works where another piece lies
        // over it.
        if (std::abs(at.x - b.xMax) <= kHandle && std::abs(at.y - b.yMax) <= kHandle) {
          drag_ = {e.id, from, s.selected, true};
          return true;
        }
      }
      // On empty ground the drag has no piece: moving does nothing, and letting go adds no step to
      // the history.
      drag_ = {e.id, from, pieceAt(level(), at)};
      s.selected = drag_.piece;
      if (!drag_.piece) {
        s.cursor = {std::clamp(from.x, 0.0f, kEditorWorldWidth), std::clamp(from.y, 0.0f, kH)};
        scrollToCursor();
      }
      redraw();
      return true;
    }
    case eng::TouchPhase::Moved: {
      // Only the finger that began the drag counts.
      if (e.id != drag_.id || !drag_.piece) return false;
      // Only the drawing follows the finger; the level changes once, when it is let go.
      const eng::Vec2 by{snapped(at.x) - drag_.from.x, snapped(at.y) - drag_.from.y};
      eng::DisplayObject* obj = drag_.resizing ? handle_.get() : drawnPiece(*drag_.piece);
      if (obj && drag_.resizing) {
        // Measured from the plan, which has not changed yet, so the offset is the whole drag and
        // does not add up from event to event.
        const eng::Bounds b = boundsOf(level(), *drag_.piece);
        obj->setPosition(b.xMax + by.x, b.yMax + by.y);
      } else if (obj) {
        const eng::Bounds b = boundsOf(level(), *drag_.piece);
        obj->setPosition((b.xMin + b.xMax) / 2 + by.x, (b.yMin + b.yMax) / 2 + by.y);
      }
      return true;
    }
    case eng::TouchPhase::Ended:
    case eng::TouchPhase::Cancelled: {
      if (e.id != drag_.id) return false;
      const Drag d = drag_;
      // Cleared before the edit, with a copy to work from, so the next touch starts clean.
      drag_ = {};
      // A cancelled touch skips the edit, and the redraw below puts the drawing back where the
      // plan has it.
      if (d.piece && e.phase == eng::TouchPhase::Ended) {
        const eng::Vec2 by{snapped(at.x) - d.from.x, snapped(at.y) - d.from.y};
        // The whole drag is a single history step, so one undo takes it back, including the move
        // that goes with a resize.
        s.history.run([&](LevelPlan& plan) {
          if (!d.resizing) return moveBy(plan, *d.piece, by);
          // The corner follows the finger: the opposite one stays where it was.
          const eng::Bounds before = boundsOf(plan, *d.piece);
          if (!resizeBy(plan, *d.piece, by.x, by.y)) return false;
          const eng::Bounds after = boundsOf(plan, *d.piece);
          // If a box from 0 to 40 grows by 10 about its centre it spans -5 to 45; moving it by 5
          // brings the left edge back to 0. The resize alone already makes this a change, so the
          // result of the move is not needed.
          moveBy(plan, *d.piece, {before.xMin - after.xMin, before.yMin - after.yMin});
          return true;
        });
      }
      redraw();
      return true;
    }
  }
  return false;
}

void registerEditor(Game& game) {
  // Made once and held by the factory below: each visit gets a new scene on the same session, so
  // the undo steps and cursor are still there after a test play.
  auto session = std::make_shared<EditorSession>();
  game.registerScene(kEditorScene,
                     [session](Game& g) { return std::make_unique<EditorScene>(g, session); });
}

}  // namespace lumidor
