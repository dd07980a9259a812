#pragma once

// The level editor: opened from the main menu, it draws the level being made over a grid and
// turns keys, touches and the mouse into the commands of editorCommands.h. The level, its
// history and where the editor stands outlive the scene, so a test play comes back to them.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/Image.h"
#include "engine/display/Shapes.h"
#include "engine/display/Text.h"
#include "engine/input/Events.h"
#include "engine/scene/Scene.h"
#include "game/editor/editHistory.h"
#include "game/editor/editorCommands.h"
#include "game/editor/editorFiles.h"

namespace lumidor {

class Game;

inline constexpr const char* kEditorScene = "editor";
/// The level being made, played from the editor: its result leads back there.
inline constexpr const char* kTestPlayScene = "editor.play";

/// What the editor holds between its visits: one per game.
struct EditorSession {
  bool started = false;
  std::string name;  ///< saved as "levels/NAME.json"
  EditHistory history{blankLevel()};
  std::optional<std::size_t> savedVersion;  ///< the history's version on disk
  eng::Vec2 cursor{240, 160};
  float scrollX = 0;
  std::optional<std::size_t> selected;
  std::size_t paletteAt = 0;
  std::vector<PictureChoice> pictures;
  std::string status;  ///< the last command's word to the player
  /// The test play under way: from the hero's own start, of the version on disk.
  struct Play {
    bool fromStart = false;
    std::optional<std::size_t> version;
  };
  Play play;
};

/// Every command, whether a key, a touch or a replay asks for it.
enum class EditorCommand {
  CursorLeft,
  CursorRight,
  CursorUp,
  CursorDown,
  PreviousPiece,
  NextPiece,
  Place,
  SelectNext,
  SelectAtCursor,
  MoveLeft,
  MoveRight,
  MoveUp,
  MoveDown,
  Narrower,
  Wider,
  Shorter,
  Taller,
  TurnLeft,
  TurnRight,
  Delete,
  NextMotion,
  MotionNarrower,
  MotionWider,
  MotionSlower,
  MotionFaster,
  NextPicture,
  PreviousPicture,
  Preview,
  Undo,
  Redo,
  Save,
  OpenNext,
  New,
  TestPlay,
  TestPlayHere,
  Rename,
  Leave,
};

class EditorScene : public eng::Scene {
 public:
  EditorScene(Game& game, std::shared_ptr<EditorSession> session)
      : game_(game), session_(std::move(session)) {}
  void create(eng::Group& group, eng::Group& overlay) override;
  void clean() override;

  /// Runs one command as its key would.
  void run(EditorCommand command);
  const EditorSession& session() const { return *session_; }
  bool previewing() const { return preview_; }
  /// The drawn piece of the level's piece `index` (null when it has none).
  eng::DisplayObject* drawnPiece(std::size_t index) const;

 private:
  const LevelPlan& level() const { return session_->history.level(); }
  bool edit(const std::function<bool(LevelPlan&, std::size_t)>& command);
  void start();
  void takeResult();
  void redraw();
  void drawPiece(eng::Group& group, std::size_t index);
  void drawPath(eng::Group& group, const PlanPiece& p);
  void showStatus();
  void scrollToCursor();
  void moveCursor(float dx, float dy);
  void testPlay(bool fromCursor);
  void save();
  void open(const std::string& name);
  void stepPreview();
  bool onKey(const eng::KeyEvent& e);
  /// While a new name is typed: letters, digits, '-' and '_' (Shift and '-'), Backspace,
  /// Enter to take it, Escape to keep the old one.
  void typeName(const std::string& key, bool back);
  bool onTouch(const eng::TouchEvent& e);

  Game& game_;
  std::shared_ptr<EditorSession> session_;
  eng::Group* world_ = nullptr;  ///< the level and its grid, scrolled
  eng::Group* pieces_ = nullptr;
  eng::Ref<eng::Rect> cursorMark_;
  eng::Ref<eng::Text> statusText_, pieceText_;
  /// Each drawn piece, by the level's index, and the moving ones for the preview.
  std::vector<eng::Ref<eng::DisplayObject>> drawn_;
  struct Mover {
    eng::Ref<eng::DisplayObject> obj;
    std::size_t piece;
  };
  std::vector<Mover> movers_;
  bool preview_ = false;
  double previewPhase_ = 0;  ///< the orbits' clock
  double previewMs_ = 0;     ///< the chains' clock
  bool shift_ = false;
  std::optional<std::string> typing_;  ///< the name being typed
  struct Drag {
    int id = -1;
    eng::Vec2 from{};
    std::optional<std::size_t> piece;
    bool resizing = false;  ///< by the selection's corner handle
  };
  Drag drag_;
  eng::Ref<eng::Rect> handle_;
  eng::ListenerId keyListener_ = 0, touchListener_ = 0, frameListener_ = 0;
};

/// Registers the editor's scene, with the session its visits share.
void registerEditor(Game& game);

}  // namespace lumidor
