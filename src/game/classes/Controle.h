#pragma once

#include "engine/display/Group.h"
#include "engine/display/Image.h"
#include "engine/display/Shapes.h"

namespace eng {
class Engine;
}  // namespace eng

namespace lumidor {

class DisplayInfo;

/// The shared set of on-screen buttons (left, right, up and the nearly invisible jump zone)
/// and the exit question on the "back" key.
class Controle {
 public:
  Controle(eng::Engine& engine, const DisplayInfo& displayInfo)
      : engine_(engine), displayInfo_(displayInfo) {}

  /// Builds a new set in `parent` (default: the current scene's group) in the order left,
  /// right, zone, up, and binds it to the named controls "left", "right", "jump". Binds no
  /// touch handlers. The fields refer to the newest set.
  void init(eng::Group* parent = nullptr);
  /// Registers a key listener asking "Wanted exit to the game ?" on each press of the "back"
  /// key ("Yes" quits; "No", the focused answer, closes the question), except a press that
  /// closed the pause overlay. One question at a time. Does not report the key as handled.
  void back();

  eng::Ref<eng::Image> left;
  eng::Ref<eng::Image> right;
  eng::Ref<eng::Image> up;
  eng::Ref<eng::Rect> upZone;

  /// Asks the exit question (the main menu asks the same one). Returns false while a dialog is
  /// already shown.
  bool askExit();

 private:
  eng::Engine& engine_;
  const DisplayInfo& displayInfo_;
};

}  // namespace lumidor
