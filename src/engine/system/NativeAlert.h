#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/display/Display.h"
#include "engine/system/Trace.h"

namespace eng {

class Stage;

/// A native-looking alert drawn by the engine as a modal dialog in the system layer: a dim
/// layer over the whole content that takes every touch, a panel with the title, the message and
/// one button per label. Sets `stage.modal` while shown, with the focus on the last button (the
/// safe answer, which the back key also picks). Reports the chosen button's index
/// (0-based) once, after the dialog has closed (so the callback may show another alert).
class NativeAlert {
 public:
  NativeAlert(Display& display, Stage& stage, Trace& trace);
  /// Shows a dialog; a second call while one is shown is ignored (returns false). Traced
  /// {"event":"alert","title","message","buttons"}.
  bool show(const std::string& title, const std::string& message,
            const std::vector<std::string>& buttons, std::function<void(int)> onChoice);
  bool isShown() const;
  /// Chooses a button as if it were tapped (keyboard: Enter picks the focused one, Escape the
  /// last).
  /// Out of range or nothing shown: does nothing. Traced {"event":"alertChoice","index","button"}.
  void choose(int index);
  const std::vector<std::string>& buttons() const { return buttons_; }
  /// The button objects while shown (for tests and focus), in label order.
  std::vector<DisplayObject*> buttonObjects() const;

 private:
  void close();
  Display& display_;
  Stage& stage_;
  Trace& trace_;
  Ref<Group> dialog_;
  std::vector<Ref<DisplayObject>> buttonRefs_;
  std::vector<std::string> buttons_;
  std::function<void(int)> onChoice_;
  Ref<DisplayObject> previousModal_;  // the leaderboard screen, when the alert opened over it
  Ref<DisplayObject> previousModalFocus_;
};

}  // namespace eng
