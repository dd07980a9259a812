#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/display/DisplayObject.h"
#include "engine/display/Group.h"
#include "engine/input/Events.h"
#include "engine/scene/Scene.h"
#include "game/myLevels/myLevelsShelf.h"

namespace lumidor {

class Game;

/// The My levels page ("myLevels"): the player's finished levels, kPerPage a page, each played
/// as a level of the game (the result screen's Next comes back here), with its best time and
/// its best run to watch; a bad file shows greyed. Rebuilt from "levels/" on every entry.
class myLevelsMap : public eng::Scene {
 public:
  static constexpr int kColumns = 2;
  static constexpr int kRows = 5;
  static constexpr int kPerPage = kColumns * kRows;

  explicit myLevelsMap(Game& game) : game_(game) {}
  void create(eng::Group& group, eng::Group& overlay) override;
  void clean() override;

 private:
  void build(eng::Group& group);
  int pages() const;
  void showPage();
  void focusStart();
  void addLevel(eng::Group& group, const ShelvedLevel& level, int slot);
  void watchFocused();
  void back();
  void nextPage();

  Game& game_;
  eng::Ref<eng::Group> pageGroup_;
  eng::Ref<eng::DisplayObject> backArrow_;
  std::vector<ShelvedLevel> shelf_;
  int page_ = 0;
  eng::ListenerId keyListener_ = 0;
  struct Button {
    eng::Ref<eng::DisplayObject> button;
    std::string scene;
    bool watchable = false;  ///< its level has a best run
  };
  std::vector<Button> buttons_;  ///< of the page shown
};

}  // namespace lumidor
